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
// Instead of whole forest copies, a copy holds only the equations the state left undecided:
// a constant stays constant in every case below, so the constants live in one table for the
// state. Those undecided equations keep fixed positions for the whole step, in blocks shared
// between a copy and its parent; a split restricts only the equations that read a variable
// of its cube (found through a reader table) and copies only the blocks it writes.
#include <algorithm>
#include <array>
#include <memory>
#include <queue>
#include <utility>

#include "automaton/b_automaton.h"
#include "bdd/bdd_cube_walk.h"

namespace {

// Collect garbage once the node map has grown this much since the last collection, so that
// a long exploration keeps only what its paths hold.
constexpr std::size_t gc_growth_factor = 2;
constexpr std::size_t gc_min_nodes = 1 << 16;  // below this a collection is not worth a walk

// Equations per shared block: a write copies one block, a copy shares all of them.
constexpr std::size_t block_size = 16;

// True when f reads a variable of g: Bdd_reduce(f, g) leaves f unchanged otherwise, so the
// (much more common) untouched equations skip the engine call and its support sets.
bool shares_variables(const bdd& f, const bdd& g) {
  if (f.node == nullptr || g.node == nullptr || f.node->id < 0 || g.node->id < 0) return false;
  const std::vector<long>& a = f.node->depend_ids()->ids();
  const std::vector<long>& b = g.node->depend_ids()->ids();
  const std::vector<long>& small = a.size() < b.size() ? a : b;
  const std::vector<long>& large = a.size() < b.size() ? b : a;
  for (long id : small)
    if (std::binary_search(large.begin(), large.end(), id)) return true;
  return false;
}

using block = std::array<bdd, block_size>;

// Literals (variable index, value) of the next state (on the state variables) and of the
// outputs, gathered as the equations are decided and made into cubes once per case.
using literal_list = std::vector<std::pair<long, int>>;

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
  literal_list decided;  // next-state and output literals decided below the state
};

// Reader lists of the symbolic step, kept between steps of this thread (one step runs at a
// time) so that a step does not allocate a list per variable.
std::vector<std::vector<long>>& reader_lists() {
  static thread_local std::vector<std::vector<long>> lists;
  return lists;
}

class symbolic_step {
 public:
  symbolic_step(b_automaton& a, bdd& state)
      : a_(a), m_(a.manager_associe()), w_(a.wood_associee()), n_(a.nb_state_vars()) {
    first_output_ = 2L * n_ + a.nb_inputs();
    const b_automaton::equation_order& order = a.latest_order();
    order_rank_ = &order.rank;
    ordered_count_ = order.count;
    reduce_under_state(state);
  }

  long run(std::vector<b_autom_case>& cases) {
    cases.clear();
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
        cases.push_back(record(item, *eqs));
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
    return static_cast<long>(cases.size());
  }

 private:
  bool kept(long i) const {
    return (i >= n_ && i < 2L * n_) || (i >= first_output_ && i < first_output_ + a_.nb_outputs());
  }

  // The literal a decided equation gives its case: on the state variable for a next-state
  // equation, on the defined variable otherwise.
  void note_decided(long i, const bdd& value, literal_list& decided) {
    if (!kept(i)) return;
    bool is_next = i < 2L * n_;
    decided.emplace_back(is_next ? i - n_ : i, m_->Bdd_is_one_tautologic(value) ? 1 : 0);
  }

  bdd literal_of(long i, const bdd& value) {
    bdd v = m_->Bdd_var_by_index(i);
    return m_->Bdd_is_zero_tautologic(value) ? m_->Bdd_not(v) : v;
  }

  // Simplifies every equation under the state and substitutes the constants into their
  // readers until none is left; the undecided equations then get their fixed positions.
  void reduce_under_state(bdd& state) {
    std::vector<std::pair<long, long>> ranked;  // (rank, index), unordered equations last
    for (long i : w_->exp_indexes) {
      Bddexpression* e = w_->exp_table[i];
      if (e == nullptr || e->bddexp.node == nullptr || e->abstraction != 0) continue;
      long rank = i < static_cast<long>(order_rank_->size()) ? (*order_rank_)[i] : -1;
      ranked.emplace_back(rank >= 0 ? rank : ordered_count_ + i, i);
    }
    std::sort(ranked.begin(), ranked.end());
    std::vector<bdd> exps(w_->Nb_bdd_vars());
    const bool state_is_cube = m_->Bdd_is_cube(state) != 0;
    std::vector<long> constants;
    for (const auto& r : ranked) {
      const bdd& source = w_->exp_table[r.second]->bddexp;
      bdd& exp = exps[r.second];
      // A state is a cube, whose reduction is the cube cofactor: skip the general test.
      if (!shares_variables(source, state)) exp = source;
      else exp = state_is_cube ? m_->Bdd_cube_reduce(source, state) : m_->Bdd_reduce(source, state);
      if (m_->Bdd_is_tautology(exp)) constants.push_back(r.second);
    }
    for (std::size_t c = 0; c < constants.size(); ++c) {
      long i = constants[c];
      note_decided(i, exps[i], base_decided_);
      bdd lit = literal_of(i, exps[i]);
      for (long r : w_->readers[i]) {
        if (r >= static_cast<long>(exps.size())) continue;
        bdd& exp = exps[r];
        if (exp.node == nullptr || m_->Bdd_is_tautology(exp) || !shares_variables(exp, lit)) continue;
        exp = m_->Bdd_cube_reduce(exp, lit);
        if (m_->Bdd_is_tautology(exp)) constants.push_back(r);
      }
    }

    // Sized by the manager: a cube may read variables declared after the forest's tables.
    std::size_t variables = std::max<std::size_t>(m_->variables_number, w_->Nb_bdd_vars());
    position_.assign(variables, -1);
    // The lists keep their storage from one step to the next: only their contents change.
    if (readers_.size() < variables) readers_.resize(variables);
    for (std::vector<long>& list : readers_) list.clear();
    auto root = std::make_shared<case_equations>();
    for (const auto& r : ranked) {
      long i = r.second;
      if (m_->Bdd_is_tautology(exps[i])) continue;
      std::size_t p = index_of_.size();
      if (p % block_size == 0) root->blocks.push_back(std::make_shared<block>());
      root->set(p, exps[i]);
      index_of_.push_back(i);
      rank_of_.push_back(r.first);
      position_[i] = static_cast<long>(p);
      // Supports only shrink below the state, so these readers cover every case.
      for (long id : exps[i].node->depend_ids()->ids())
        readers_[m_->index_of_id[id]].push_back(static_cast<long>(p));
    }
    root_ = std::move(root);
  }

  // Restricts the equations that read a variable of `cube`, then substitutes the constants
  // this made into their readers, until none is left.
  void restrict_case(case_equations& eqs, const bdd& cube, literal_list& decided) {
    if (m_->Bdd_is_one_tautologic(cube)) return;
    std::vector<long> constants;
    auto reduce_readers = [&](long var, const bdd& by) {
      for (long p : readers_[var]) {
        if (static_cast<std::size_t>(p) < eqs.first_open) continue;
        const bdd& exp = eqs.get(p);
        if (m_->Bdd_is_tautology(exp) || !shares_variables(exp, by)) continue;
        bdd reduced = m_->Bdd_cube_reduce(exp, by);  // every split cube is a cube: exact
        bool decided = m_->Bdd_is_tautology(reduced);
        eqs.set(p, std::move(reduced));
        if (decided) constants.push_back(p);
      }
    };
    for (long id : cube.node->depend_ids()->ids()) reduce_readers(m_->index_of_id[id], cube);
    for (std::size_t c = 0; c < constants.size(); ++c) {
      long i = index_of_[constants[c]];
      bdd value = eqs.get(constants[c]);
      note_decided(i, value, decided);
      reduce_readers(i, literal_of(i, value));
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

  b_autom_case record(const pending_case& item, const case_equations& eqs) {
    literal_list next, outs;
    for (const literal_list* list : {&std::as_const(base_decided_), &item.decided})
      for (const auto& literal : *list) (literal.first < n_ ? next : outs).push_back(literal);
    b_autom_case out{item.cond, Bdd_cube_of_literals(*m_, next), Bdd_cube_of_literals(*m_, outs)};
    // Equations still undecided here (only those the orders leave out, or those without a
    // right-hand side) give their variable no literal.
    Bddexpression** table = w_->Exp_table();
    auto undecided_here = [&](long i) {
      if (table[i] == nullptr) return false;
      if (table[i]->bddexp.node == nullptr) return true;
      return position_[i] >= 0 && !m_->Bdd_is_tautology(eqs.get(position_[i]));
    };
    for (long k = 0; k < n_; ++k)
      if (undecided_here(n_ + k)) a_.diagnostics().trace("no possible evaluation for index ", k);
    for (long k = 0; k < a_.nb_outputs(); ++k)
      if (undecided_here(first_output_ + k))
        a_.diagnostics().trace("no possible evaluation for output index ", k);
    return out;
  }

  b_automaton& a_;
  bddpp_manager* m_;
  Bddexpressionwood* w_;
  long n_;
  long first_output_ = 0;
  long ordered_count_ = 0;            // equations in latest_sort
  const std::vector<long>* order_rank_;  // by variable index: place in latest_sort, -1 if absent
  std::vector<long> index_of_;        // by position: the variable the equation defines
  std::vector<long> rank_of_;         // by position: its place in latest-date order
  std::vector<long> position_;        // by variable index: position, -1 when decided
  std::vector<std::vector<long>>& readers_ = reader_lists();  // by variable index: positions that read it
  literal_list base_decided_;         // literals decided by the state alone
  std::shared_ptr<const case_equations> root_;
};

}  // namespace

const b_automaton::equation_order& b_automaton::latest_order() {
  Bddexpressionwood* w = wood_associee();
  equation_order& o = latest_order_;
  if (o.level == w->nb_level && o.late_dates == w->late_dates && o.indexes == w->exp_indexes)
    return o;
  o.level = w->nb_level;
  o.late_dates = w->late_dates;
  o.indexes = w->exp_indexes;
  o.rank.assign(static_cast<std::size_t>(w->Nb_bdd_vars()), -1);
  o.count = 0;
  for (long j : w->latest_sort()) o.rank[static_cast<std::size_t>(j)] = o.count++;
  return o;
}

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
