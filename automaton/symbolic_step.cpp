// Symbolic next-state step: the input space of a state split into cases, each with its
// next state and outputs.
//
// The step behaves as simplifying a copy of the forest under the state, then, breadth first,
// splitting each copy on an implicant cube d of its first undecided equation (latest-date
// order): one copy restricted by d, and one copy per disjoint cube of NOT d (the cubes that
// Bdd_satisfy peels off it, in that order). Restricting by cubes only keeps every case exact;
// restricting by the whole of NOT d at once would conjoin the restrictions by its cubes and
// could fix an equation that still depends on the inputs.
//
// Instead of whole forest copies, a copy is represented by its undecided equations only:
// once an equation is constant it stays so in every case below, so the constants live in one
// table for the state, and each split restricts only the undecided equations that read a
// variable of its cube, sharing the others' functions with its parent.
#include <algorithm>
#include <iostream>
#include <memory>
#include <queue>

#include "automaton/b_automaton.h"

namespace {

// Collect garbage once the node map has grown this much since the last collection, so that
// a long exploration keeps only what its paths hold.
constexpr std::size_t gc_growth_factor = 2;
constexpr std::size_t gc_min_nodes = 1 << 16;  // below this a collection is not worth a walk

// True when f reads a variable of g: Bdd_reduce(f, g) leaves f unchanged otherwise, so the
// (much more common) untouched equations skip the engine call and its support sets.
bool shares_variables(const bdd& f, const bdd& g) {
  if (f.node == nullptr || g.node == nullptr || f.node->id < 0 || g.node->id < 0) return false;
  const std::vector<long>& a = f.node->depend_ids->ids();
  const std::vector<long>& b = g.node->depend_ids->ids();
  const std::vector<long>& small = a.size() < b.size() ? a : b;
  const std::vector<long>& large = a.size() < b.size() ? b : a;
  for (long id : small)
    if (std::binary_search(large.begin(), large.end(), id)) return true;
  return false;
}

struct undecided {
  long index;  // variable the equation defines
  bdd exp;     // its right-hand side in this case, not a constant
};

// The undecided equations of one case, in latest-date order (the unordered ones last).
using undecided_set = std::vector<undecided>;

struct pending_case {
  std::shared_ptr<const undecided_set> parent;  // shared by the siblings of one split
  bdd cube;                                     // restriction still to apply
  bdd cond;                                     // input condition of the case
  bdd next;                                     // next-state literals decided below the state
  bdd outs;                                     // output literals decided below the state
};

class symbolic_step {
 public:
  symbolic_step(b_automaton& a, bdd& state)
      : a_(a), m_(a.manager_associe()), w_(a.wood_associee()), n_(a.nb_state_vars()) {
    first_output_ = 2L * n_ + a.nb_inputs();
    position_.assign(w_->Nb_bdd_vars(), -1);
    order_rank_.assign(w_->Nb_bdd_vars(), -1);
    long rank = 0;
    for (long j : w_->latest_sort()) order_rank_[j] = rank++;
    base_next_ = m_->Bdd_one();
    base_outs_ = m_->Bdd_one();
    reduce_under_state(state);
  }

  long run(std::vector<b_autom_case>& cases) {
    cases.clear();
    std::queue<pending_case> queue;
    queue.push({root_, m_->Bdd_one(), m_->Bdd_one(), m_->Bdd_one(), m_->Bdd_one()});
    root_.reset();
    while (!queue.empty()) {
      pending_case item = std::move(queue.front());
      queue.pop();
      auto live = std::make_shared<undecided_set>();
      restrict_case(*item.parent, item.cube, *live, item.next, item.outs);
      item.parent.reset();  // the parent copy goes as soon as its last child is made
      const undecided* first = first_proposable(*live);
      if (first == nullptr) {
        cases.push_back(record(item, *live));
        continue;
      }
      bdd d = m_->Bdd_one_implicant(first->exp);
      queue.push({live, d, m_->Bdd_and(d, item.cond), item.next, item.outs});
      bdd rest = m_->Bdd_not(d);
      while (!m_->Bdd_is_zero_tautologic(rest)) {
        bdd cube = m_->Bdd_satisfy(rest);
        rest = m_->Bdd_and(rest, m_->Bdd_not(cube));
        queue.push({live, cube, m_->Bdd_and(cube, item.cond), item.next, item.outs});
      }
    }
    return static_cast<long>(cases.size());
  }

 private:
  bool kept(long i) const {
    return (i >= n_ && i < 2L * n_) || (i >= first_output_ && i < first_output_ + a_.nb_outputs());
  }

  // The literal a decided equation gives its case: on the state variable for a next-state
  // equation, on the defined variable otherwise.
  void note_decided(long i, const bdd& value, bdd& next, bdd& outs) {
    if (!kept(i)) return;
    bool is_next = i < 2L * n_;
    bdd v = m_->Bdd_var_by_index(is_next ? i - n_ : i);
    bdd lit = m_->Bdd_is_one_tautologic(value) ? v : m_->Bdd_not(v);
    bdd& acc = is_next ? next : outs;
    acc = m_->Bdd_and(acc, lit);
  }

  // Substitutes every newly constant equation into the undecided ones that read it, until no
  // constant is left to substitute; drops the constants from `live`.
  void propagate(undecided_set& live, std::vector<long>& constants, bdd& next, bdd& outs) {
    for (std::size_t p = 0; p < live.size(); ++p) position_[live[p].index] = static_cast<long>(p);
    for (std::size_t c = 0; c < constants.size(); ++c) {
      long i = constants[c];
      bdd value = live[position_[i]].exp;
      note_decided(i, value, next, outs);
      bdd lit = m_->Bdd_var_by_index(i);
      if (m_->Bdd_is_zero_tautologic(value)) lit = m_->Bdd_not(lit);
      for (long r : w_->readers[i]) {
        if (r >= static_cast<long>(position_.size()) || position_[r] < 0) continue;
        bdd& exp = live[position_[r]].exp;
        if (m_->Bdd_is_tautology(exp)) continue;  // already decided, already queued
        if (!shares_variables(exp, lit)) continue;
        exp = m_->Bdd_cube_reduce(exp, lit);
        if (m_->Bdd_is_tautology(exp)) constants.push_back(r);
      }
    }
    std::size_t kept_count = 0;
    for (std::size_t p = 0; p < live.size(); ++p) {
      position_[live[p].index] = -1;
      if (!m_->Bdd_is_tautology(live[p].exp)) live[kept_count++] = std::move(live[p]);
    }
    live.resize(kept_count);
  }

  void reduce_under_state(bdd& state) {
    std::vector<std::pair<long, long>> ranked;  // (rank, index), unordered equations last
    for (long i : w_->exp_indexes) {
      Bddexpression* e = w_->exp_table[i];
      if (e == nullptr || e->bddexp.node == nullptr || e->abstraction != 0) continue;
      long rank = order_rank_[i] >= 0 ? order_rank_[i] : static_cast<long>(order_rank_.size()) + i;
      ranked.emplace_back(rank, i);
    }
    std::sort(ranked.begin(), ranked.end());
    auto live = std::make_shared<undecided_set>();
    std::vector<long> constants;
    for (const auto& r : ranked) {
      const bdd& source = w_->exp_table[r.second]->bddexp;
      bdd exp = shares_variables(source, state) ? m_->Bdd_reduce(source, state) : source;
      if (m_->Bdd_is_tautology(exp)) constants.push_back(r.second);
      live->push_back({r.second, exp});
    }
    propagate(*live, constants, base_next_, base_outs_);
    root_ = live;
  }

  void restrict_case(const undecided_set& parent, const bdd& cube, undecided_set& live,
                     bdd& next, bdd& outs) {
    live = parent;
    if (m_->Bdd_is_one_tautologic(cube)) return;
    std::vector<long> constants;
    for (undecided& u : live) {
      if (!shares_variables(u.exp, cube)) continue;
      u.exp = m_->Bdd_cube_reduce(u.exp, cube);  // every split cube is a cube: exact restriction
      if (m_->Bdd_is_tautology(u.exp)) constants.push_back(u.index);
    }
    if (!constants.empty()) propagate(live, constants, next, outs);
  }

  const undecided* first_proposable(const undecided_set& live) const {
    if (live.empty() || order_rank_[live.front().index] < 0) return nullptr;
    return &live.front();
  }

  b_autom_case record(const pending_case& item, const undecided_set& live) {
    b_autom_case out{item.cond, m_->Bdd_and(base_next_, item.next),
                     m_->Bdd_and(base_outs_, item.outs)};
    // Equations that stay undecided here (none but those the orders leave out, or those
    // without a right-hand side) give their variable no literal.
    for (const undecided& u : live) position_[u.index] = 1;
    Bddexpression** table = w_->Exp_table();
    auto undecided_here = [&](long i) {
      return table[i] != nullptr && (table[i]->bddexp.node == nullptr || position_[i] >= 0);
    };
    for (long k = 0; k < n_; ++k)
      if (undecided_here(n_ + k)) std::cerr << "no possible evaluation for index " << k << std::endl;
    for (long k = 0; k < a_.nb_outputs(); ++k)
      if (undecided_here(first_output_ + k))
        std::cerr << "no possible evaluation for output index " << k << std::endl;
    for (const undecided& u : live) position_[u.index] = -1;
    return out;
  }

  b_automaton& a_;
  bddpp_manager* m_;
  Bddexpressionwood* w_;
  long n_;
  long first_output_ = 0;
  std::vector<long> position_;    // by variable index: place in the set being propagated
  std::vector<long> order_rank_;  // by variable index: place in latest_sort, -1 when absent
  bdd base_next_, base_outs_;     // literals decided by the state alone
  std::shared_ptr<undecided_set> root_;
};

}  // namespace

long b_automaton::evaluation_etats_suivants(bdd& state, std::vector<b_autom_case>& cases) {
  long count = symbolic_step(*this, state).run(cases);
  bddpp_manager* m = manager_associe();
  std::size_t nodes = m->map.size();
  if (nodes >= gc_min_nodes && nodes >= gc_growth_factor * nodes_after_gc) {
    m->Bdd_gc();
    nodes_after_gc = m->map.size();
  }
  return count;
}
