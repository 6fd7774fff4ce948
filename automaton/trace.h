// A concrete run of a circuit from its initial state, as the engines give their
// witnesses: per clock the state, one full input assignment and the outputs that
// this state and these inputs give. Values are 0, 1, or literal_free where a
// signal has no value (an output no table defines, or one the step cannot fix).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "automaton/trace_values.h"
#include "bdd/bdd_literals.h"

struct trace_step {
  trace_values state;    // one per latch, in latch order
  trace_values inputs;   // one per primary input, in the automaton's input order
  trace_values outputs;  // one per primary output, in the automaton's output order
  // Values of the free signals (the netlist's free_signals()), in that order;
  // empty when the run does not fix them (they are then literal_free).
  trace_values free;
};

// Step 0 starts in the initial state; step k+1's state is what step k leads to.
struct circuit_trace {
  std::vector<trace_step> steps;
  std::size_t depth() const { return steps.size(); }
};
