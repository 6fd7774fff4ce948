// What the splits of a state's input space into cases deal in: the undecided equations they
// start from, and the cases they give.
#pragma once

#include <utility>
#include <vector>

#include "automaton/b_automaton.h"

// Literals (variable index, value) of the next state (on the state variables) and of the
// outputs, gathered as the equations are decided and made into cubes once per case.
using literal_list = std::vector<std::pair<long, int>>;
using step_literals = std::vector<step_literal>;

// An equation the state left undecided, in latest-date order.
struct open_equation {
  long index;  // the variable it defines
  long rank;   // its place in latest-date order (past the ordered ones when unordered)
  bdd exp;     // its right-hand side simplified under the state
};

// One case of a split, without what the state decided: the condition, the literals decided
// below the state, and the "no possible evaluation" notes of the variables left without one
// (next-state k as k, output k as -1 - k, in the order they are shown). The literals come in
// the order the split decided them: they are a set.
struct split_case {
  bdd cond;
  step_literals decided;
  std::vector<long> undecided;
};

// Whether equation `i` gives its case a literal, and on which variable: the state variable
// for a next-state equation, the defined variable for an output; -1 otherwise.
inline long literal_variable(const b_automaton& a, long i) {
  const circuit_layout layout = a.layout();
  if (layout.is_next_state(i)) return layout.place_in_group(i);
  if (layout.is_output(i)) return i;
  return -1;
}
