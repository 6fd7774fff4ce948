#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "blif/blif_parser.h"

// Reads the circuit at `path`, already opened as `blif_stream`, in the order the
// window's load action uses: declaration pre-pass, then the grammar through a
// scanner that copies what it passes through to `log_stream`. The reader and
// the circuit it builds report through `diag`, which must outlive the circuit.
// Reading never ends the program; on any failure the returned circuit is empty.
blif_circuit read_blif_circuit(const std::string& path, std::istream& blif_stream,
                               std::ostream& log_stream, const diag_sink& diag);
