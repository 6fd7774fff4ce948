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

// One pending call of a propagation: its date and the children still to visit.
template <typename Iterator>
struct walk_frame {
  long date;
  Iterator next;
  Iterator end;
};

// Runs the pending calls depth first: each child below `limit` is entered with the frame's
// date plus one, in increasing order, exactly as the recursive form would.
template <typename Frame, typename Enter>
void run_walk(std::vector<Frame>& stack, long limit, Enter enter) {
  while (!stack.empty()) {
    Frame& top = stack.back();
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
  std::vector<walk_frame<std::vector<long>::const_iterator>> stack;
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
  std::vector<walk_frame<std::vector<long>::const_iterator>> stack;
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

namespace {

// The equation indices in an order where every variable comes before the equations that read
// it (readers' edges only); shorter than the variable count when the readers form a cycle.
std::vector<long> readers_order(const Bddexpressionwood& w) {
  const long n = w.nb_bdd_vars;
  std::vector<long> pending(static_cast<std::size_t>(n), 0);  // variables still to be dated
  for (long i = 0; i < n; ++i)
    for (long b : w.readers[i])
      if (b >= 0 && b < n) ++pending[b];
  std::vector<long> order;
  order.reserve(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i)
    if (pending[i] == 0) order.push_back(i);
  for (std::size_t k = 0; k < order.size(); ++k)
    for (long b : w.readers[order[k]])
      if (b >= 0 && b < n && --pending[b] == 0) order.push_back(b);
  return order;
}

// True when `order` also puts every variable an equation depends on before that equation,
// and every equation is this forest's own: the late dates can then be set in the reverse
// order.
bool dependencies_follow(const Bddexpressionwood& w, const std::vector<long>& order) {
  std::vector<long> rank(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) rank[order[k]] = static_cast<long>(k);
  for (long i : order) {
    const Bddexpression* e = w.equation(i);
    if (e == nullptr) continue;
    if (e->wood != &w) return false;
    for (long v : e->dependances)
      if (v >= 0 && v < w.nb_bdd_vars && rank[v] >= rank[i]) return false;
  }
  return true;
}

}  // namespace

// Without a loop each date is the length of the longest path that reaches (early) or leaves
// (late) its signal, so one pass in dependency order sets the dates the propagations reach.
// With a loop the propagations run, so that the dates past the variable count (and with them
// the loop found) stay what they have always been.
long Bddexpressionwood::compute_dates() {
  update_bdd_vars();
  if (nb_level != 0 || nb_bdd_vars == 0) return nb_level;
  const std::vector<long> order = readers_order(*this);
  if (static_cast<long>(order.size()) < nb_bdd_vars || !dependencies_follow(*this, order))
    return propagate_dates();
  std::fill(late_dates.begin(), late_dates.begin() + nb_bdd_vars, 0);
  for (long i : order) {
    Bddexpression* e = exp_table[i].get();
    if (readers[i].empty()) {
      if (e != nullptr) nb_level = std::max(nb_level, e->early_date + 1);
      continue;
    }
    const long d = e != nullptr ? e->early_date + 1 : 1;
    for (long b : readers[i]) {
      Bddexpression* reader = b < nb_bdd_vars ? exp_table[b].get() : nullptr;
      if (b >= nb_bdd_vars)
        diagnostics().error("ERREUR dans compute_date(): nombre de variables trop grand :", b,
                            ">= ", nb_bdd_vars);
      if (reader == nullptr || reader->early_date >= d) continue;
      reader->early_date = d;
      nb_level = std::max(nb_level, d + 1);
    }
  }
  for (auto k = order.rbegin(); k != order.rend(); ++k) {
    const Bddexpression* e = exp_table[*k].get();
    if (e == nullptr) continue;
    const long d = late_dates[*k] + 1L;
    for (long v : e->dependances) {
      if (v < 0 || v >= nb_bdd_vars || late_dates[v] >= d) continue;
      late_dates[v] = static_cast<int>(d);
      nb_level = std::max(nb_level, d + 1);
    }
  }
  return nb_level;
}

long Bddexpressionwood::propagate_dates() {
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
    if (own != nullptr && e->bddvar.is_bound()) {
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
