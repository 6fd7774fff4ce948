#include "automaton/step_order.h"

#include <algorithm>

std::vector<std::pair<long, long>> ranked_equations(b_automaton& a) {
  Bddexpressionwood* w = a.wood_associee();
  const b_automaton::equation_order& order = a.latest_order();
  std::vector<std::pair<long, long>> ranked;
  for (long i : w->indexes()) {
    Bddexpression* e = w->equation(i);
    if (e == nullptr || !e->bddexp.is_bound() || e->abstraction != 0) continue;
    long rank = i < static_cast<long>(order.rank.size()) ? order.rank[i] : -1;
    ranked.emplace_back(rank >= 0 ? rank : order.count + i, i);
  }
  std::sort(ranked.begin(), ranked.end());
  return ranked;
}

// The forest's dates give a dependency order too, but over every equation, abstracted ones
// included, and they see loops through those; a step reads only the ranked equations, and
// its places (the keys of what the memo remembers) follow from this walk.
bool dependency_order(const std::vector<std::vector<long>>& supports,
                      const std::vector<long>& ranked_place, std::vector<std::size_t>& order) {
  const std::size_t count = supports.size();
  const long variables = static_cast<long>(ranked_place.size());
  std::vector<signed char> state(count, 0);  // 0 new, 1 on the stack, 2 placed
  std::vector<std::pair<std::size_t, std::size_t>> stack;  // (equation, next support entry)
  order.clear();
  for (std::size_t root = 0; root < count; ++root) {
    if (state[root] != 0) continue;
    stack.push_back({root, 0});
    state[root] = 1;
    while (!stack.empty()) {
      auto& [r, next] = stack.back();
      const std::vector<long>& support = supports[r];
      if (next < support.size()) {
        long v = support[next++];
        long d = v >= 0 && v < variables ? ranked_place[v] : -1;
        if (d < 0 || state[d] == 2) continue;
        if (state[d] == 1) return false;
        state[d] = 1;
        stack.push_back({static_cast<std::size_t>(d), 0});
        continue;
      }
      state[r] = 2;
      order.push_back(r);
      stack.pop_back();
    }
  }
  return true;
}

const b_automaton::equation_order& b_automaton::latest_order() {
  Bddexpressionwood* w = wood_associee();
  equation_order& o = latest_order_;
  if (o.level == w->nb_level && o.late_dates == w->late_dates && o.indexes == w->indexes())
    return o;
  o.level = w->nb_level;
  o.late_dates = w->late_dates;
  o.indexes = w->indexes();
  o.rank.assign(static_cast<std::size_t>(w->Nb_bdd_vars()), -1);
  o.count = 0;
  ++o.generation;
  for (long j : w->latest_sort()) o.rank[static_cast<std::size_t>(j)] = o.count++;
  return o;
}
