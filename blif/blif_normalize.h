// BLIF as tools write it, brought to the core form the grammar reads: one model,
// one `.inputs` and one `.outputs` line, `.latch D Q init` lines and `.names` tables.
//
// A text already in the core form is left as it is, so it reads exactly as before.
// Otherwise the text is rewritten:
//   - several `.model`s: the first is the circuit; `.subckt M a=x ...` of a model of
//     the file is flattened, its inner signals named "M_<k>/signal" (k counts the
//     instances of M in the model that holds them, from 1);
//   - `.subckt`/`.gate` of yosys' gate-level cells ($_AND_, $_MUX_, $_SDFFCE_PP0P_, ...)
//     become tables, and their flip-flops latches;
//   - `.latch D Q [re|fe clock] [init]`: the clock (one for the whole circuit, one
//     edge) leaves the inputs unless a table reads it; init 2, 3 or none is written 2,
//     which the reader takes as "either value";
//   - several `.inputs`/`.outputs` lines are merged; an output that is also an input
//     (and has no table of its own) is a copy of the input, renamed "<name>.input";
//   - `$false`, `$true` and `$undef` read without a table are the constants 0, 1 and
//     0 (an undefined value is read as 0, as yosys' own tables define it);
//   - `.conn a b` is the table b = a;
//   - timing and annotation lines (`.attr`, `.cname`, `.param`, `.wire_load_slope`,
//     `.default_input_arrival`, ...) are dropped with a note in the log;
//   - a missing `.end` is added.
// Refused, with the line and what to do: level-sensitive latches, asynchronous
// set/reset, two clocks, a `.subckt` of an unknown model, `.exdc`, and a line of
// these constructs that does not have their shape.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "diag/diag_sink.h"

struct blif_normal_text {
  bool rewritten = false;  // false: read the original text
  bool refused = false;    // an error was reported; nothing is to be read
  std::string text;        // the rewritten text
  // Line k + 1 of `text` comes from line origin[k] of the file.
  std::vector<long> origin;
};

// `file_name` locates the alerts ("FILE:LINE:"); notes about dropped lines go to `log`.
blif_normal_text normalize_blif(const std::string& text, const std::string& file_name,
                                std::ostream& log, const diag_sink& diag);
