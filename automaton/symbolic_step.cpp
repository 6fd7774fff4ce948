// Symbolic next-state step: the input space of a state split into cases, each with its
// next state and outputs. A state that is a cube (or literals) goes through the memo
// (symbolic_step_memo.h), which keeps splits and cofactors between steps and splits with
// remembered_split; any other state, or one the memo cannot take, is split by
// symbolic_split from the state alone. Both give the same cases.
#include <cstddef>
#include <memory>
#include <vector>

#include "automaton/b_automaton.h"
#include "automaton/reference_split.h"
#include "automaton/remembered_split.h"
#include "automaton/step_cases.h"
#include "automaton/symbolic_step_memo.h"
#include "bdd/bdd_cube_walk.h"
#include "bdd/bdd_walks.h"

namespace {

// The split of the state taken by the memo (take_state), kept or found in its split cache.
const std::vector<split_case>* remembered_cases(b_automaton& a, symbolic_step_memo& memo) {
  // The undecided equations in latest-date order, as the key of their split.
  memo.key.clear();
  for (long p : memo.place_by_rank) {
    const bdd& exp = memo.reduced[static_cast<std::size_t>(p)];
    if (!exp.is_bound()) continue;
    memo.key.push_back(static_cast<std::uintptr_t>(p));
    memo.key.push_back(Bdd_function_key(exp));
  }
  if (const std::vector<split_case>* found = memo.splits.find(memo.key)) return found;
  std::vector<split_case>& cases = memo.fresh_cases;
  if (!remembered_split(a, memo, cases)) {
    std::vector<open_equation> open;
    for (long p : memo.place_by_rank) {
      const bdd& exp = memo.reduced[static_cast<std::size_t>(p)];
      if (!exp.is_bound()) continue;
      const symbolic_step_memo::equation& q = memo.by_dependency[static_cast<std::size_t>(p)];
      open.push_back({q.index, q.rank, exp});
    }
    cases = symbolic_split(a, open, memo.reference_readers);
  }
  return memo.splits.keep(memo.key, cases, [&](std::vector<bdd>& held) {
    for (long p : memo.place_by_rank) {
      const bdd& exp = memo.reduced[static_cast<std::size_t>(p)];
      if (exp.is_bound()) held.push_back(exp);
    }
  });
}

// One step from a state given as a cube (`cube`) or as literals (`literals`, when `cube` is
// null): `deliver(base, split)` receives what the state decides and the split below it.
template <class Deliver>
void step_from(b_automaton& a, symbolic_step_memo& memo, const bdd* cube,
               const literal_list* literals, Deliver&& deliver) {
  bddpp_manager* m = a.manager_associe();
  if (memo.usable && write_state(*m, memo, cube, literals)) {
    take_state(a, memo);
    deliver(memo.base, *remembered_cases(a, memo));
    return;
  }
  bdd state;
  if (cube != nullptr) {
    state = *cube;
  } else {
    literal_list copy = *literals;
    state = Bdd_cube_of_literals(*m, copy);
  }
  state_reduction r = reduce_under_state(a, state);
  deliver(r.decided, symbolic_split(a, r.open, memo.reference_readers));
}

}  // namespace

symbolic_step_memo& b_automaton::step_memo() {
  if (!step_memo_) step_memo_ = std::make_shared<symbolic_step_memo>();
  if (!step_memo_->still_valid(*this)) step_memo_->build(*this);
  return *step_memo_;
}

void b_automaton::release_step_memory() {
  step_memo_.reset();
  manager_associe()->Bdd_gc();
}

void b_automaton::collect_after_step() {
  step_collector_.collect_if_grown(*manager_associe());
}

long b_automaton::evaluation_etats_suivants(bdd& state, std::vector<b_autom_case>& cases) {
  symbolic_step_memo& memo = step_memo();
  step_from(*this, memo, &state, nullptr,
            [&](const literal_list& base, const std::vector<split_case>& split) {
              assemble(*this, base, split, cases, memo.cubes);
            });
  collect_after_step();
  return static_cast<long>(cases.size());
}

long b_automaton::evaluation_etats_suivants(const bdd& state, b_autom_literal_cases& cases) {
  step_from(*this, step_memo(), &state, nullptr,
            [&](const literal_list& base, const std::vector<split_case>& split) {
              assemble_literals(*this, base, split, cases);
            });
  collect_after_step();
  return static_cast<long>(cases.size());
}

long b_automaton::evaluation_etats_suivants(const std::vector<std::pair<long, int>>& state,
                                            b_autom_literal_cases& cases) {
  step_from(*this, step_memo(), nullptr, &state,
            [&](const literal_list& base, const std::vector<split_case>& split) {
              assemble_literals(*this, base, split, cases);
            });
  collect_after_step();
  return static_cast<long>(cases.size());
}
