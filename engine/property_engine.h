// What every engine that works on a circuit's netlist offers: the answer to one question
// about one output over the transitions reachable from the initial state. An engine is made
// for one circuit and keeps what it learns (a traversal, an unrolling, proof frames) from one
// question to the next; the program asks its questions one after the other.
#pragma once

#include "automaton/property.h"

class property_engine {
 public:
  virtual ~property_engine() = default;

  // Answers `kind` on output `output_index` within `control`. A failing "always" and a
  // holding "exists" come with a run from the initial state, replayed on the netlist; an
  // unknown verdict says why in check_result::stopped_by. Sets check_result::engine.
  virtual check_result check(int output_index, property_kind kind,
                             const run_control& control) = 0;
};
