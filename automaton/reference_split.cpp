#include "automaton/reference_split.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <queue>
#include <utility>

#include "automaton/step_order.h"
#include "bdd/bdd_walks.h"

namespace {

// Equations per shared block: a write copies one block, a copy shares all of them.
constexpr std::size_t block_size = 16;

using block = std::array<bdd, block_size>;

// Right-hand sides of the equations the state left undecided, in one case, by position.
struct case_equations {
  std::vector<std::shared_ptr<block>> blocks;
  std::size_t first_open = 0;  // every equation before this position is constant

  const bdd& get(std::size_t p) const { return (*blocks[p / block_size])[p % block_size]; }
  void set(std::size_t p, bdd f) {
    std::shared_ptr<block>& b = blocks[p / block_size];
    if (b.use_count() > 1) b = std::make_shared<block>(*b);  // shared with a parent: copy
    (*b)[p % block_size] = std::move(f);
  }
};

struct pending_case {
  std::shared_ptr<const case_equations> parent;  // shared by the siblings of one split
  bdd cube;                                      // restriction still to apply
  bdd cond;                                      // input condition of the case
  step_literals decided;  // next-state and output literals decided below the state
};

bdd literal_of(bddpp_manager* m, long i, const bdd& value) {
  bdd v = m->Bdd_var_by_index(i);
  return m->Bdd_is_zero_tautologic(value) ? m->Bdd_not(v) : v;
}

}  // namespace

state_reduction reduce_under_state(b_automaton& a, const bdd& state) {
  bddpp_manager* m = a.manager_associe();
  Bddexpressionwood* w = a.wood_associee();
  std::vector<std::pair<long, long>> ranked = ranked_equations(a);
  std::vector<bdd> exps(w->Nb_bdd_vars());
  const bool state_is_cube = m->Bdd_is_cube(state) != 0;
  std::vector<long> constants;
  for (const auto& r : ranked) {
    const bdd& source = w->equation(r.second)->bddexp;
    bdd& exp = exps[r.second];
    // A state is a cube, whose reduction is the cube cofactor: skip the general test.
    if (!Bdd_shares_variables(source, state)) exp = source;
    else exp = state_is_cube ? m->Bdd_cube_reduce(source, state) : m->Bdd_reduce(source, state);
    if (m->Bdd_is_tautology(exp)) constants.push_back(r.second);
  }
  state_reduction out;
  for (std::size_t c = 0; c < constants.size(); ++c) {
    long i = constants[c];
    long var = literal_variable(a, i);
    if (var >= 0) out.decided.emplace_back(var, m->Bdd_is_one_tautologic(exps[i]) ? 1 : 0);
    bdd lit = literal_of(m, i, exps[i]);
    for (long r : w->readers[i]) {
      if (r >= static_cast<long>(exps.size())) continue;
      bdd& exp = exps[r];
      if (!exp.is_bound() || m->Bdd_is_tautology(exp) || !Bdd_shares_variables(exp, lit)) continue;
      exp = m->Bdd_cube_reduce(exp, lit);
      if (m->Bdd_is_tautology(exp)) constants.push_back(r);
    }
  }
  for (const auto& r : ranked)
    if (!m->Bdd_is_tautology(exps[r.second]))
      out.open.push_back({r.second, r.first, exps[r.second]});
  return out;
}

namespace {

// The breadth-first split of the equations a state left undecided.
class breadth_first_split {
 public:
  breadth_first_split(b_automaton& a, const std::vector<open_equation>& open,
                      std::vector<std::vector<long>>& readers)
      : a_(a), m_(a.manager_associe()), w_(a.wood_associee()), readers_(readers) {
    ordered_count_ = a.latest_order().count;
    // Sized by the manager: a cube may read variables declared after the forest's tables.
    std::size_t variables = std::max<std::size_t>(m_->Variables_number(), w_->Nb_bdd_vars());
    position_.assign(variables, -1);
    // The lists keep their storage from one step to the next: only their contents change.
    if (readers_.size() < variables) readers_.resize(variables);
    for (std::vector<long>& list : readers_) list.clear();
    auto root = std::make_shared<case_equations>();
    for (const open_equation& e : open) {
      std::size_t p = index_of_.size();
      if (p % block_size == 0) root->blocks.push_back(std::make_shared<block>());
      root->set(p, e.exp);
      index_of_.push_back(e.index);
      rank_of_.push_back(e.rank);
      position_[e.index] = static_cast<long>(p);
      // Supports only shrink below the state, so these readers cover every case.
      Bdd_for_each_support_index(*m_, e.exp, [&](long v) {
        readers_[static_cast<std::size_t>(v)].push_back(static_cast<long>(p));
      });
    }
    root_ = std::move(root);
  }

  std::vector<split_case> run() {
    std::vector<split_case> cases;
    bdd one = m_->Bdd_one();
    std::queue<pending_case> queue;
    queue.push({std::move(root_), one, one, {}});
    while (!queue.empty()) {
      pending_case item = std::move(queue.front());
      queue.pop();
      auto eqs = std::make_shared<case_equations>(*item.parent);
      item.parent.reset();  // the parent copy goes as soon as its last child is made
      restrict_case(*eqs, item.cube, item.decided);
      long first = first_proposable(*eqs);
      if (first < 0) {
        cases.push_back(record(std::move(item), *eqs));
        continue;
      }
      bdd d = m_->Bdd_one_implicant(eqs->get(first));
      queue.push({eqs, d, m_->Bdd_and(d, item.cond), item.decided});
      bdd rest = m_->Bdd_not(d);
      while (!m_->Bdd_is_zero_tautologic(rest)) {
        bdd cube = m_->Bdd_satisfy(rest);
        rest = m_->Bdd_and(rest, m_->Bdd_not(cube));
        queue.push({eqs, cube, m_->Bdd_and(cube, item.cond), item.decided});
      }
    }
    return cases;
  }

 private:
  // Restricts the equations that read a variable of `cube`, then substitutes the constants
  // this made into their readers, until none is left.
  void restrict_case(case_equations& eqs, const bdd& cube, step_literals& decided) {
    if (m_->Bdd_is_one_tautologic(cube)) return;
    std::vector<long> constants;
    auto reduce_readers = [&](long var, const bdd& by) {
      for (long p : readers_[var]) {
        if (static_cast<std::size_t>(p) < eqs.first_open) continue;
        const bdd& exp = eqs.get(p);
        if (m_->Bdd_is_tautology(exp) || !Bdd_shares_variables(exp, by)) continue;
        bdd reduced = m_->Bdd_cube_reduce(exp, by);  // every split cube is a cube: exact
        bool decided = m_->Bdd_is_tautology(reduced);
        eqs.set(p, std::move(reduced));
        if (decided) constants.push_back(p);
      }
    };
    Bdd_for_each_support_index(*m_, cube, [&](long v) { reduce_readers(v, cube); });
    for (std::size_t c = 0; c < constants.size(); ++c) {
      long i = index_of_[constants[c]];
      bdd value = eqs.get(constants[c]);
      long var = literal_variable(a_, i);
      if (var >= 0) decided.emplace_back(var, m_->Bdd_is_one_tautologic(value) ? 1 : 0);
      reduce_readers(i, literal_of(m_, i, value));
    }
    while (eqs.first_open < index_of_.size() && m_->Bdd_is_tautology(eqs.get(eqs.first_open)))
      ++eqs.first_open;
  }

  // Position of the first undecided equation in latest-date order; -1 when there is none.
  long first_proposable(const case_equations& eqs) const {
    std::size_t p = eqs.first_open;
    if (p >= index_of_.size() || rank_of_[p] >= ordered_count_) return -1;
    return static_cast<long>(p);
  }

  split_case record(pending_case item, const case_equations& eqs) {
    split_case out{std::move(item.cond), std::move(item.decided), {}};
    // Equations still undecided here (only those the orders leave out, or those without a
    // right-hand side) give their variable no literal.
    auto undecided_here = [&](long i) {
      const Bddexpression* e = w_->equation(i);
      if (e == nullptr) return false;
      if (!e->bddexp.is_bound()) return true;
      return position_[i] >= 0 && !m_->Bdd_is_tautology(eqs.get(position_[i]));
    };
    const circuit_layout layout = a_.layout();
    for (long k = 0; k < layout.latches(); ++k)
      if (undecided_here(layout.next_var(k))) out.undecided.push_back(k);
    for (long k = 0; k < layout.outputs(); ++k)
      if (undecided_here(layout.output_var(k))) out.undecided.push_back(-1 - k);
    return out;
  }

  b_automaton& a_;
  bddpp_manager* m_;
  Bddexpressionwood* w_;
  long ordered_count_ = 0;            // equations in latest_sort
  std::vector<long> index_of_;        // by position: the variable the equation defines
  std::vector<long> rank_of_;         // by position: its place in latest-date order
  std::vector<long> position_;        // by variable index: position, -1 when decided
  std::vector<std::vector<long>>& readers_;  // by variable index: positions that read it
  std::shared_ptr<const case_equations> root_;
};

}  // namespace

std::vector<split_case> symbolic_split(b_automaton& a, const std::vector<open_equation>& open,
                                       std::vector<std::vector<long>>& readers) {
  return breadth_first_split(a, open, readers).run();
}
