// The words of the progress box while a check runs.
#pragma once

#include <string>

struct progress_counts {
  long states = 0;
  long cases = 0;
  long queue = 0;
  long passes = 0;
  long nodes = 0;
  long frame = 0;
};

// What the progress box says after `seconds` of a check: the elapsed time, then
// the counts that the engine keeps (states, cases and queue for the explicit
// forward checks, passes for the backward one, nodes for the symbolic engine,
// the frame for SAT, both for auto) once any is known, and after ten seconds of
// a check state by state that another engine could answer (`other_engine_can`:
// not an exhaustive check), that the auto engine answers in one shortest witness.
// `engine` is the engine that runs the check ("explicit" for the exhaustive checks).
std::string progress_text(const std::string& engine, bool backward, const progress_counts& counts,
                          long seconds, bool other_engine_can = true);
