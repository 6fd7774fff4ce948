// Reading a BLIF file in one call, without a window: the pre-pass, the grammar, the
// equations and the automaton. The window and the batch program both use it.
#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "diag/diag_sink.h"
#include "blif/blif_parser.h"

// Reads the file at `path`. The characters the scanner passes through go to `log`;
// errors go through `diag`. On success the result owns the declarations and the
// automaton (not yet sorted); on any failure it is empty (ok() is false) and the
// reasons were reported, "syntax error, ..." among them.
blif_circuit read_blif_file(const std::string& path, std::ostream& log,
                            const diag_sink& diag = default_diag_sink());

// The same read over the text of a stream.
blif_circuit read_blif_stream(std::istream& in, std::ostream& log,
                              const diag_sink& diag = default_diag_sink());
