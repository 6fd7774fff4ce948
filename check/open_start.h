// Transitions from the initial states of a circuit whose latches may start either way: the
// condition of such a transition says where each of those latches starts, so that a report's
// first line shows the start its run chose.
#pragma once

#include "automaton/b_automaton.h"

// The part of `condition` where every latch that may start either way has one value, 0 where
// the condition allows it: the case's next state and outputs are the same over its whole
// condition, so the part stands for it, and its run starts where the report says.
inline bdd pin_open_starts(b_automaton& automaton, const bdd& condition) {
  bddpp_manager* m = automaton.manager_associe();
  bdd pinned = condition;
  for (int k = 0; k < automaton.nb_state_vars(); ++k) {
    if (automaton.initial_values[static_cast<std::size_t>(k)] != b_automaton::any_initial_value)
      continue;
    const bdd latch = m->Bdd_var_by_index(k);
    const bdd at_zero = m->Bdd_and(pinned, m->Bdd_not(latch));
    pinned = m->Bdd_is_zero_tautologic(at_zero) ? m->Bdd_and(pinned, latch) : at_zero;
  }
  return pinned;
}

// True when the automaton has a latch that may start either way.
inline bool has_open_start(const b_automaton& automaton) {
  for (int v : automaton.initial_values)
    if (v == b_automaton::any_initial_value) return true;
  return false;
}
