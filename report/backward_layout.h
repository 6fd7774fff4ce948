// The backward layout, written by the backward fixpoint and by the engines'
// "backtrack" check:
//
//   CHECK PROPERTY: <output> IS ALWAYS FALSE (by backtrack approach)
//   <empty line>
//   PASS <n>: Property= <set>     one line per pass of the fixpoint (the explicit check),
//   PATH: 1 ...                   or the run to a transition where the output is 1 (an engine)
//   STOPPED BY THE TIME LIMIT     only when a limit stopped the run
//   <closing sentence>            whether the initial state is covered, once known
//
// A run that was interrupted ends with INTERRUPTED in place of the stop line and
// the sentence.
#pragma once

#include <string>

#include "automaton/property.h"
#include "report/result_report.h"

void write_pass_line(result_report& report, long pass, const std::string& set_text);

// Writes the stop line of `result`, then, when its verdict is known and it was not
// interrupted, the sentence of its verdict.
void close_backward_layout(result_report& report, const check_result& result);
