// Loads BLIF text through the reader, as the window does, for the check tests.
#pragma once

#include <string>
#include <vector>

#include "blif/blif_parser.h"

namespace check_testing {

// The circuit read from `text`, dated; empty (not ok()) when the reader refused
// it or it holds a combinational loop. The reader's messages go to `messages`
// when it is given. The circuit then reports through quiet_sink().
blif_circuit load_blif_text(const std::string& text, std::string* messages = nullptr);

// The same, with the latches named in `any_start` starting with either value and the
// signals named in `constraints` as invariant constraints, set on the automaton before its
// netlist is made (the BLIF subset cannot say either). Empty when a name is unknown.
blif_circuit load_blif_text(const std::string& text, const std::vector<std::string>& any_start,
                            const std::vector<std::string>& constraints);

// A sink without notes and traces (the exhaustive checks trace every step);
// errors still reach the error stream.
const diag_sink& quiet_sink();

std::string read_file(const std::string& path);

// Output y reads input a through `depth` tables in a row: buffers, then a last table
// with the row `last_row` ("1 1" copies a, "0 1" inverts it). Deep enough, it tells
// whether an engine walks the tables with one call frame each.
std::string table_chain_blif(int depth, const std::string& last_row);

}  // namespace check_testing
