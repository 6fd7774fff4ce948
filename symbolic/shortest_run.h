// A shortest run of the circuit from its initial state into a set of
// transitions, read back from the rings of a forward traversal.
#pragma once

#include <vector>

#include "automaton/trace.h"
#include "symbolic/traversal_model.h"

namespace symbolic_detail {

// `rings[i]` holds the states first reached after i clocks; `target` is a set of
// transitions (over current variables, inputs and free signals) that meets ring
// `last` and no earlier ring. The run has last + 1 steps, each a transition that
// keeps the constraints; its inputs and free signals are set, and so is its first
// state (the initial value chosen); the other states and the outputs are left for
// complete_trace().
circuit_trace shortest_run(traversal_model& model, const std::vector<bdd>& rings, const bdd& target,
                           std::size_t last);

}  // namespace symbolic_detail
