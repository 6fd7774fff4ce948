#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "blif/blif_parser.h"

// Reads the circuit at `path`, already opened as `blif_stream`, in the order the
// window's load action uses: declaration pre-pass, then the grammar through a
// scanner that copies what it passes through to `log_stream`. The reader's
// alerts go to `show_alert` when set (and always to the error stream). Reading
// never ends the program; on any failure the returned circuit is empty.
blif_circuit read_blif_circuit(const std::string& path, std::istream& blif_stream,
                               std::ostream& log_stream,
                               const std::function<void(const std::string&)>& show_alert);
