// The path layout, written by the forward and exhaustive checks and by the engines'
// "always" and "exists" checks:
//
//   CHECK PROPERTY: <output><property text>
//   <empty line>
//   PATH: <n>               one block per case: the transitions from the initial state,
//   - <inputs>  ---> <outputs> ::
//   <empty line>
//   -----------------------------------------------
//   STOPPED BY THE TIME LIMIT                        only when a limit stopped the run
//   EXPLORATION TERMINATED IN <s> SECONDS, COVERING <states> REAL STATES:
//      ==> FINDING <cases> BAD CASES...              (GOOD CASES for "exists")
//
// A run that was interrupted ends with INTERRUPTED in place of the stop line and
// the summary.
#pragma once

#include "automaton/property.h"
#include "report/result_report.h"

// Writes the stop line of `result`, then its summary (`seconds`, its states, 0
// when it counted none, and its cases) unless the run was interrupted. Without
// a verdict the summary is written only when `summary_without_verdict`: the
// explicit checks count what they explored before a limit, an engine's unknown
// verdict has nothing to sum up.
void close_path_layout(result_report& report, const check_result& result, long seconds,
                       bool good_cases, bool summary_without_verdict);
