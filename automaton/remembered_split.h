// The fast split of a state's input space into cases, through what the memo remembers: the
// same cases as symbolic_split (reference_split.h), in the same order, each case simplified
// from the sources under the state and its condition.
#pragma once

#include <cstddef>
#include <vector>

#include "automaton/symbolic_step_memo.h"
#include "bdd/bdd_walks.h"

// The values a cube gives its variables, written into `values` (literal_free elsewhere);
// false when `state` is not a cube or fixes a variable that an equation defines. Each
// variable written is reported to `wrote`.
template <class Wrote>
bool write_cube(const bddpp_manager& m, const bdd& state, const std::vector<signed char>& defined,
                std::vector<signed char>& values, Wrote&& wrote) {
  return Bdd_walk_cube(m, state, [&](long i, int value) {
    if (defined[static_cast<std::size_t>(i)] != 0) return false;
    values[static_cast<std::size_t>(i)] = static_cast<signed char>(value);
    wrote(static_cast<std::size_t>(i));
    return true;
  });
}

// The values a state gives its own variables, written into memo.state_scratch, from its cube
// (`cube`) or from its literals (`literals`, when `cube` is null). False when the state is no
// cube or fixes a variable that an equation defines: only symbolic_split follows those.
bool write_state(bddpp_manager& m, symbolic_step_memo& memo, const bdd* cube,
                 const literal_list* literals);

// Takes the state written by write_state: simplifies the equations under it (memo.reduced,
// their values in memo.values) and lists what it decides in memo.base, in increasing variable
// order. Only the equations that read a variable whose value changed since the previous state
// are simplified again, then those that read an equation whose result changed.
void take_state(b_automaton& a, symbolic_step_memo& memo);

// Replaces `cases` by the split of the equations the state taken left open. False when a
// condition fixes a variable that an equation defines, which only symbolic_split follows.
bool remembered_split(b_automaton& a, symbolic_step_memo& memo, std::vector<split_case>& cases);
