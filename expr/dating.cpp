// Dating of the forest (early and late dates), the two evaluation orders and loop detection.
//
// The propagations are depth-first walks that only descend when a date rises. They keep an
// explicit stack: inside a combinational loop a walk can run as deep as twice the number of
// variables, which would overflow the call stack of a large circuit.
#include <algorithm>
#include <utility>
#include <vector>

#include "expr/bddexpression.h"

namespace {

using index_iterator = std::set<long>::const_iterator;

// One pending call of a propagation: its date and the children still to visit.
struct walk_frame {
  long date;
  index_iterator next;
  index_iterator end;
};

// Runs the pending calls depth first: each child below `limit` is entered with the frame's
// date plus one, in increasing order, exactly as the recursive form would.
template <typename Enter>
void run_walk(std::vector<walk_frame>& stack, long limit, Enter enter) {
  while (!stack.empty()) {
    walk_frame& top = stack.back();
    while (top.next != top.end && *top.next >= limit) ++top.next;
    if (top.next == top.end) {
      stack.pop_back();
      continue;
    }
    long child = *top.next++;
    enter(child, top.date + 1);  // may grow the stack: `top` is not used after this
  }
}

}  // namespace

void Bddexpressionwood::early_propagation(long index, long date) {
  std::vector<walk_frame> stack;
  // Raises one equation's early date; pushes it when its readers must be visited.
  auto enter = [&](long i, long d) {
    Bddexpression* e = exp_table[i].get();
    if (e == nullptr || e->early_date >= d) return;
    e->early_date = d;
    nb_level = std::max(nb_level, d + 1);
    if (nb_level > 2L * nb_bdd_vars) return;
    stack.push_back({d, readers[i].begin(), readers[i].end()});
  };
  if (index < 0 || index >= nb_bdd_vars) return;
  enter(index, date);
  run_walk(stack, nb_bdd_vars, enter);
}

void Bddexpressionwood::late_propagation(long index, long date) {
  std::vector<walk_frame> stack;
  // Raises one variable's late date; pushes it when the variables its equation reads must be
  // visited.
  auto enter = [&](long i, long d) {
    long old = late_dates[i];
    if (old >= d && old != 0) return;
    late_dates[i] = static_cast<int>(d);
    nb_level = std::max(nb_level, d + 1);
    Bddexpression* e = exp_table[i].get();
    if (e == nullptr || nb_level > 2L * nb_bdd_vars) return;
    stack.push_back({d, e->dependances.begin(), e->dependances.end()});
  };
  if (index < 0 || index >= nb_bdd_vars) return;
  enter(index, date);
  run_walk(stack, nb_bdd_vars, enter);
}

long Bddexpressionwood::compute_dates() {
  update_bdd_vars();
  if (nb_level != 0 || nb_bdd_vars == 0) return nb_level;
  std::fill(late_dates.begin(), late_dates.begin() + nb_bdd_vars, 0);
  for (long i = 0; i < nb_bdd_vars; ++i) {
    Bddexpression* e = exp_table[i].get();
    if (!readers[i].empty()) {
      long d = e != nullptr ? e->early_date + 1 : 1;
      for (long b : readers[i]) {
        if (b < nb_bdd_vars)
          early_propagation(b, d);
        else
          diagnostics().error("ERREUR dans compute_date(): nombre de variables trop grand :", b,
                              ">= ", nb_bdd_vars);
      }
    } else if (e != nullptr && e->early_date >= nb_level) {
      nb_level = e->early_date + 1;
    }
    if (e == nullptr) continue;
    long late = 0;
    Bddexpressionwood* own = e->wood;
    if (own != nullptr && e->bddvar.node != nullptr) {
      long v = own->manager->Bdd_if_index(e->bddvar);
      if (v >= 0 && v < own->nb_bdd_vars) late = own->late_dates[v];
    }
    for (long v : e->dependances)
      if (v < nb_bdd_vars) late_propagation(v, late + 1);
  }
  return nb_level;
}

namespace {

// Equation indices whose date lies in [0, nb_level], ordered by date (ascending or
// descending), ties by increasing index: the order of a scan of every date in turn.
template <typename DateOf>
std::list<long> sort_by_date(const std::set<long>& indexes, long nb_level, bool descending,
                             DateOf date_of) {
  std::vector<std::pair<long, long>> keyed;  // (date, index)
  for (long j : indexes) {
    long d = date_of(j);
    if (d >= 0 && d <= nb_level) keyed.emplace_back(descending ? -d : d, j);
  }
  std::sort(keyed.begin(), keyed.end());
  std::list<long> order;
  for (const auto& k : keyed) order.push_back(k.second);
  return order;
}

}  // namespace

std::list<long> Bddexpressionwood::earliest_sort() const {
  return sort_by_date(exp_indexes, nb_level, false,
                      [this](long j) { return exp_table[j]->early_date; });
}

std::list<long> Bddexpressionwood::latest_sort() const {
  return sort_by_date(exp_indexes, nb_level, true,
                      [this](long j) { return static_cast<long>(late_dates[j]); });
}

std::list<long> Bddexpressionwood::loop_detection() {
  if (nb_level == 0) compute_dates();
  std::list<long> loop;
  long n = nb_bdd_vars;
  if (nb_level <= n || n == 0) return loop;
  for (long i = 0; i < n; ++i) {
    Bddexpression* e = exp_table[i].get();
    if (e != nullptr && (e->early_date > n || late_dates[i] > n)) loop.push_back(i);
  }
  return loop;
}
