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

class b_automaton;

struct trace_step {
  trace_values state;    // one per latch, in latch order
  trace_values inputs;   // one per primary input, in the automaton's input order
  trace_values outputs;  // one per primary output, in the automaton's output order
  // Values of the free signals (see free_signal_indices), in that order; empty
  // when the run does not fix them (they are then literal_free).
  trace_values free;
};

// Step 0 starts in the initial state; step k+1's state is what step k leads to.
struct circuit_trace {
  std::vector<trace_step> steps;
  std::size_t depth() const { return steps.size(); }
};

// Signals that no table defines and that are neither latches nor inputs: latch
// inputs, outputs and locals without a table, in increasing variable index.
// Every engine lets each take any value in every step, like an input; an
// output among them still has no value of its own.
std::vector<long> free_signal_indices(const b_automaton& automaton);

// Recomputes every state and output of `trace` from the initial state and the
// inputs (and free signals) alone, with the automaton's concrete next-state evaluation. Returns an
// empty string when the recomputed values equal those in the trace, otherwise
// what differs (first difference only). A trace is only reported to a user once
// this says it is a real run of the circuit.
std::string replay_trace(b_automaton& automaton, const circuit_trace& trace);

// Fills the states and outputs of `trace` from its inputs, as replay_trace computes them.
void complete_trace(b_automaton& automaton, circuit_trace& trace);
