/*
 * Turns the cases of a split into a step's result, in one of two forms: assemble makes cubes that
 * join the state's own literals to those of each case, while assemble_literals keeps the shared
 * literals once and packs those of the cases into one array. Both keep the order of the split and
 * trace the variables left without a value.
 */
#include "automaton/step_cases.h"

#include <algorithm>
#include <cstddef>

#include "bdd/bdd_base_cubes.h"

namespace {

// The trace notes of the variables a case leaves without a value.
void note_undecided(b_automaton& a, const split_case& s) {
  for (long k : s.undecided) {
    // Outputs are stored as -1 - k so that output 0 (-1) stays distinct from next state 0; -3
    // gives back output 2.
    if (k >= 0)
      a.diagnostics().trace("no possible evaluation for index ", k);
    else
      a.diagnostics().trace("no possible evaluation for output index ", -1 - k);
  }
}

}  // namespace

void assemble(b_automaton& a, const literal_list& base, const std::vector<split_case>& split,
              std::vector<b_autom_case>& cases, case_cube_scratch& scratch) {
  bddpp_manager* m = a.manager_associe();
  const long n = a.nb_state_vars();
  cases.clear();
  cases.reserve(split.size());
  literal_list& base_next = scratch.base_next;
  literal_list& base_outs = scratch.base_outs;
  literal_list& next = scratch.next;
  literal_list& outs = scratch.outs;
  base_next.clear();
  base_outs.clear();
  // Next-state literals are on state variables, hence below n; the rest are outputs.
  for (const auto& literal : base) (literal.first < n ? base_next : base_outs).push_back(literal);
  bdd_base_cubes next_cubes(*m, base_next), out_cubes(*m, base_outs);
  for (const split_case& s : split) {
    next.clear();
    outs.clear();
    for (step_literal l : s.decided) (l.var() < n ? next : outs).push_back(l.as_pair());
    cases.push_back({s.cond, next_cubes.cube_with(next), out_cubes.cube_with(outs)});
    note_undecided(a, s);
  }
}

void assemble_literals(b_automaton& a, const literal_list& base,
                       const std::vector<split_case>& split, b_autom_literal_cases& cases) {
  cases.base = base;
  if (!std::is_sorted(cases.base.begin(), cases.base.end()))
    std::sort(cases.base.begin(), cases.base.end());
  cases.cond.clear();
  cases.literals.clear();
  // Case i owns the literals from first[i] up to first[i + 1]: cases with 2, 0 and 3 literals give
  // 0, 2, 2, 5.
  cases.first.assign(1, 0);
  // Reserved at once: grown by doubling, a step of a million cases would hold up to twice
  // its literals.
  std::size_t literals = 0;
  for (const split_case& s : split) literals += s.decided.size();
  cases.literals.reserve(literals);
  cases.cond.reserve(split.size());
  cases.first.reserve(split.size() + 1);
  for (const split_case& s : split) {
    cases.cond.push_back(s.cond);
    const std::size_t at = cases.literals.size();
    cases.literals.insert(cases.literals.end(), s.decided.begin(), s.decided.end());
    // Sorts only the part just appended, as the split lists literals in the order it decided them.
    std::sort(cases.literals.begin() + static_cast<std::ptrdiff_t>(at), cases.literals.end());
    cases.first.push_back(cases.literals.size());
    note_undecided(a, s);
  }
}
