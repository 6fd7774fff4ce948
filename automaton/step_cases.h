// The cases of a step as its callers get them, made from what the state decided and the
// cases of the split below it: as cubes (b_autom_case) or as literals.
#pragma once

#include <vector>

#include "automaton/split_case.h"

// Lists kept from one step to the next, so that making a step's cubes allocates nothing in
// the usual case.
struct case_cube_scratch {
  literal_list base_next, base_outs, next, outs;
};

// Replaces `cases` by the cases of `split` with the literals `base` that the state decided,
// their next states and outputs as cubes; traces the notes of the variables left undecided.
void assemble(b_automaton& a, const literal_list& base, const std::vector<split_case>& split,
              std::vector<b_autom_case>& cases, case_cube_scratch& scratch);

// The same as literals: no next-state or output cubes are made.
void assemble_literals(b_automaton& a, const literal_list& base,
                       const std::vector<split_case>& split, b_autom_literal_cases& cases);
