// The reference split of a state's input space into cases, from the state alone.
//
// It behaves as simplifying a copy of the forest under the state, then, breadth first,
// splitting each copy on an implicant cube d of its first undecided equation (latest-date
// order): one copy restricted by d, and one copy per disjoint cube of NOT d (the cubes that
// Bdd_satisfy peels off it, in that order). Restricting by cubes only keeps every case exact;
// restricting by the whole of NOT d at once would conjoin the restrictions by its cubes and
// could fix an equation that still depends on the inputs.
//
// Instead of whole forest copies, a copy holds only the equations the state left undecided:
// a constant stays constant in every case below, so the constants live in one table for the
// state. Those undecided equations keep fixed positions for the whole split, in blocks shared
// between a copy and its parent; a split restricts only the equations that read a variable
// of its cube (found through a reader table) and copies only the blocks it writes.
#pragma once

#include <vector>

#include "automaton/split_case.h"

// What the state alone decides.
struct state_reduction {
  std::vector<open_equation> open;  // the equations it leaves undecided, in latest-date order
  literal_list decided;             // next-state and output literals it decides
};

// Simplifies every equation under `state` (any function; a cube in the usual case) and
// substitutes the constants into their readers until none is left.
state_reduction reduce_under_state(b_automaton& a, const bdd& state);

// The cases of the breadth-first split of `open`, in the order the split completes them.
// `readers` is scratch kept by the caller from one split to the next, so that a split does not
// allocate a list per variable.
std::vector<split_case> symbolic_split(b_automaton& a, const std::vector<open_equation>& open,
                                       std::vector<std::vector<long>>& readers);
