/*
 * Checks whether the step memo still matches the automaton's equations and rebuilds it when it
 * does not. b_automaton::step_memo() runs build after a false still_valid, so what build records
 * in variables, level, late_dates and sources is exactly what still_valid compares. build then
 * ranks the equations, orders them by dependency and sizes its tables from that order.
 */
#include "automaton/symbolic_step_memo.h"

#include "automaton/step_order.h"
#include "bdd/bdd_walks.h"

bool symbolic_step_memo::still_valid(b_automaton& a) const {
  Bddexpressionwood* w = a.wood_associee();
  if (variables != a.manager_associe()->Variables_number() || level != w->nb_level ||
      late_dates != w->late_dates || sources.size() != w->indexes().size())
    return false;
  // As many equations as then, each where it was: the same indexes.
  for (const source_entry& s : sources) {
    const Bddexpression* e = w->equation(s.index);
    // Each source holds a counted reference, so its node cannot be freed and reused: equal handles
    // mean the same function.
    if (e != s.expression || e->abstraction != s.abstraction || e->bddexp != s.source)
      return false;
  }
  return true;
}

void symbolic_step_memo::build(b_automaton& a) {
  bddpp_manager* m = a.manager_associe();
  Bddexpressionwood* w = a.wood_associee();
  variables = m->Variables_number();
  level = w->nb_level;
  late_dates = w->late_dates;
  sources.clear();
  for (long i : w->indexes()) {
    const Bddexpression* e = w->equation(i);
    sources.push_back({i, e, e->abstraction, e->bddexp});
  }
  // Split keys contain dependency places, which are renumbered below, so older entries would match
  // the wrong equations.
  cofactors.clear();
  splits.clear();
  by_dependency.clear();
  defined.assign(static_cast<std::size_t>(variables), 0);
  std::vector<std::pair<long, long>> ranked = ranked_equations(a);
  std::vector<long> rank_place(static_cast<std::size_t>(variables), -1);
  for (std::size_t r = 0; r < ranked.size(); ++r) {
    defined[ranked[r].second] = 1;
    rank_place[ranked[r].second] = static_cast<long>(r);
  }
  std::vector<std::vector<long>> supports(ranked.size());
  for (std::size_t r = 0; r < ranked.size(); ++r)
    Bdd_for_each_support_index(*m, w->equation(ranked[r].second)->bddexp,
                               [&](long v) { supports[r].push_back(v); });
  std::vector<std::size_t> order;
  usable = dependency_order(supports, rank_place, order);
  std::vector<long> placed(ranked.size(), -1);
  // With order 2, 0, 1, placed becomes {1, 2, 0}. After a loop some entries stay -1, but usable is
  // then false and step_from bypasses them.
  for (std::size_t r : order) {
    Bddexpression* e = w->equation(ranked[r].second);
    placed[r] = static_cast<long>(by_dependency.size());
    by_dependency.push_back({ranked[r].second, ranked[r].first, e, e->bddexp, supports[r]});
  }
  place_by_rank = std::move(placed);
  reduced.assign(by_dependency.size(), bdd());
  case_reduced.assign(by_dependency.size(), bdd());
  case_changed.assign(by_dependency.size(), 0);
  case_stamp = 0;
  values_valid = false;
  dirty.assign(by_dependency.size(), 1);
  readers_of.assign(static_cast<std::size_t>(variables), {});
  for (std::size_t p = 0; p < by_dependency.size(); ++p)
    for (long v : by_dependency[p].support)
      if (v >= 0 && v < variables) readers_of[static_cast<std::size_t>(v)].push_back(p);
  // Ranks from this count up belong to equations the latest-date order leaves out.
  ordered_count = a.latest_order().count;
  notes.clear();
  const circuit_layout layout = a.layout();
  auto note = [&](long i, long text) {
    Bddexpression* e = w->equation(i);
    if (e == nullptr) return;
    // An abstracted equation with a right-hand side has no ranked place, so it gets no note.
    if (!e->bddexp.is_bound()) notes.emplace_back(text, -1);
    else if (rank_place[i] >= 0) notes.emplace_back(text, place_by_rank[rank_place[i]]);
  };
  for (long k = 0; k < layout.latches(); ++k) note(layout.next_var(k), k);
  // Outputs count down from -1 (output 2 gives -3), so they never collide with latches, numbered
  // from 0.
  for (long k = 0; k < layout.outputs(); ++k) note(layout.output_var(k), -1 - k);
  notes_without_equation = false;
  for (const auto& text : notes) notes_without_equation |= text.second < 0;
}
