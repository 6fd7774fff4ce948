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
//
// Most states of an exploration share most of that work, which the automaton remembers
// between steps (see symbolic_step_memo):
// - under a state cube, the simplified form of an equation is its cofactor by the values its
//   support takes (state literals and the constants of the equations it reads, which come
//   first in dependency order); the cofactors are kept by equation and by those values;
// - the split depends only on the undecided equations and their simplified forms, so the
//   cases it gives (conditions and the literals decided below the state) are kept by them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <queue>
#include <unordered_map>
#include <utility>

#include "automaton/b_automaton.h"
#include "bdd/bdd_cube_walk.h"

namespace {

// Collect garbage once the node map has grown this much since the last collection, so that
// a long exploration keeps only what its paths hold.
constexpr std::size_t gc_growth_factor = 2;
constexpr std::size_t gc_min_nodes = 1 << 14;  // below this a collection is not worth a walk

// Equations per shared block: a write copies one block, a copy shares all of them.
constexpr std::size_t block_size = 16;

// Sizes past which the remembered cofactors and splits are forgotten at once: they only
// save work, and an exploration whose states share little would otherwise keep them all.
constexpr std::size_t max_cofactors = 1 << 12;
constexpr std::size_t max_splits = 1 << 6;
// Literals of the splits kept, at most: one step of a circuit with many inputs can have
// hundreds of thousands of cases, and a few such splits kept would hold gigabytes.
constexpr std::size_t max_kept_literals = 1 << 22;
// Equations reading more variables than this are simplified afresh for every state (the
// values of their support no longer fit one key).
constexpr std::size_t max_key_variables = 40;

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

// An equation the state left undecided, in latest-date order.
struct open_equation {
  long index;  // the variable it defines
  long rank;   // its place in latest-date order (past the ordered ones when unordered)
  bdd exp;     // its right-hand side simplified under the state
};

// What the state alone decides.
struct state_reduction {
  std::vector<open_equation> open;
  literal_list decided;  // next-state and output literals decided by the state
};

using step_literals = std::vector<step_literal>;

// One case of the split, without what the state decided: the condition, the literals decided
// below the state, and the "no possible evaluation" notes of the variables left without one
// (next-state k as k, output k as -1 - k, in the order they are shown).
struct split_case {
  bdd cond;
  step_literals decided;
  std::vector<long> undecided;
};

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

// Reader lists of the split, kept between steps of this thread (one step runs at a time) so
// that a split does not allocate a list per variable.
std::vector<std::vector<long>>& reader_lists() {
  static thread_local std::vector<std::vector<long>> lists;
  return lists;
}

// Whether equation `i` gives its case a literal, and on which variable: the state variable
// for a next-state equation, the defined variable for an output; -1 otherwise.
long literal_variable(const b_automaton& a, long i) {
  const long n = a.nb_state_vars();
  const long first_output = 2L * n + a.nb_inputs();
  if (i >= n && i < 2L * n) return i - n;
  if (i >= first_output && i < first_output + a.nb_outputs()) return i;
  return -1;
}

bdd literal_of(bddpp_manager* m, long i, const bdd& value) {
  bdd v = m->Bdd_var_by_index(i);
  return m->Bdd_is_zero_tautologic(value) ? m->Bdd_not(v) : v;
}

// The ranked equations: those with a right-hand side, in latest-date order, the equations
// that order leaves out last (by index). Pairs of (rank, index).
std::vector<std::pair<long, long>> ranked_equations(b_automaton& a) {
  Bddexpressionwood* w = a.wood_associee();
  const b_automaton::equation_order& order = a.latest_order();
  std::vector<std::pair<long, long>> ranked;
  for (long i : w->indexes()) {
    Bddexpression* e = w->equation(i);
    if (e == nullptr || e->bddexp.node == nullptr || e->abstraction != 0) continue;
    long rank = i < static_cast<long>(order.rank.size()) ? order.rank[i] : -1;
    ranked.emplace_back(rank >= 0 ? rank : order.count + i, i);
  }
  std::sort(ranked.begin(), ranked.end());
  return ranked;
}

// Simplifies every equation under the state and substitutes the constants into their
// readers until none is left.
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
    if (!shares_variables(source, state)) exp = source;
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
      if (exp.node == nullptr || m->Bdd_is_tautology(exp) || !shares_variables(exp, lit)) continue;
      exp = m->Bdd_cube_reduce(exp, lit);
      if (m->Bdd_is_tautology(exp)) constants.push_back(r);
    }
  }
  for (const auto& r : ranked)
    if (!m->Bdd_is_tautology(exps[r.second])) out.open.push_back({r.second, r.first, exps[r.second]});
  return out;
}

// The breadth-first split of the equations a state left undecided.
class symbolic_split {
 public:
  symbolic_split(b_automaton& a, const std::vector<open_equation>& open)
      : a_(a), m_(a.manager_associe()), w_(a.wood_associee()) {
    ordered_count_ = a.latest_order().count;
    // Sized by the manager: a cube may read variables declared after the forest's tables.
    std::size_t variables = std::max<std::size_t>(m_->variables_number, w_->Nb_bdd_vars());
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
      for (long id : e.exp.node->depend_ids()->ids())
        readers_[m_->index_of_id[id]].push_back(static_cast<long>(p));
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
      if (e->bddexp.node == nullptr) return true;
      return position_[i] >= 0 && !m_->Bdd_is_tautology(eqs.get(position_[i]));
    };
    const long n = a_.nb_state_vars();
    const long first_output = 2L * n + a_.nb_inputs();
    for (long k = 0; k < n; ++k)
      if (undecided_here(n + k)) out.undecided.push_back(k);
    for (long k = 0; k < a_.nb_outputs(); ++k)
      if (undecided_here(first_output + k)) out.undecided.push_back(-1 - k);
    return out;
  }

  b_automaton& a_;
  bddpp_manager* m_;
  Bddexpressionwood* w_;
  long ordered_count_ = 0;            // equations in latest_sort
  std::vector<long> index_of_;        // by position: the variable the equation defines
  std::vector<long> rank_of_;         // by position: its place in latest-date order
  std::vector<long> position_;        // by variable index: position, -1 when decided
  std::vector<std::vector<long>>& readers_ = reader_lists();  // by variable index: positions that read it
  std::shared_ptr<const case_equations> root_;
};

// Cubes of literals that all hold the literals a state decided, `base`: the cube of those is
// placed once per step, bottom up, keeping every suffix, and the cube of a case starts from
// the suffix below its own lowest-placed literal (its highest index). The literals of a case
// are on other variables than those of `base`. The cubes are those of Bdd_cube_of_literals.
class cube_builder {
 public:
  cube_builder(bddpp_manager* m, literal_list& base) : m_(m), base_(base) {
    std::sort(base_.begin(), base_.end());
    suffix_.resize(base_.size() + 1);
    suffix_[base_.size()] = {m_->node_one, bdd_link_normal};
    for (std::size_t k = base_.size(); k-- > 0;) suffix_[k] = place(base_[k], suffix_[k + 1]);
  }

  bdd cube_with(literal_list& extra) {
    std::sort(extra.begin(), extra.end());
    std::size_t k = 0;
    if (!extra.empty()) {
      const long highest = extra.back().first;
      k = static_cast<std::size_t>(
          std::upper_bound(base_.begin(), base_.end(), std::make_pair(highest, 2)) - base_.begin());
    }
    edge at = suffix_[k];
    // The literals above the suffix, from the highest index down.
    auto b = base_.rend() - static_cast<std::ptrdiff_t>(k);
    auto e = extra.rbegin();
    while (b != base_.rend() || e != extra.rend()) {
      const bool from_base = e == extra.rend() || (b != base_.rend() && b->first > e->first);
      at = place(from_base ? *b++ : *e++, at);
    }
    return bdd(m_, at.second, at.first);
  }

 private:
  using edge = std::pair<bdd_node*, int>;
  edge place(const std::pair<long, int>& literal, edge below) {
    int link = bdd_link_normal;
    bdd_node* n =
        literal.second != 0
            ? m_->Find_or_create_bdd_node(literal.first, below.second, bdd_link_inverse, below.first,
                                          m_->node_one, link)
            : m_->Find_or_create_bdd_node(literal.first, bdd_link_inverse, below.second,
                                          m_->node_one, below.first, link);
    return {n, link};
  }

  bddpp_manager* m_;
  literal_list& base_;
  std::vector<edge> suffix_;  // suffix_[k]: the cube of base_[k..]
};

// The trace notes of the variables a case leaves without a value.
void note_undecided(b_automaton& a, const split_case& s) {
  for (long k : s.undecided) {
    if (k >= 0)
      a.diagnostics().trace("no possible evaluation for index ", k);
    else
      a.diagnostics().trace("no possible evaluation for output index ", -1 - k);
  }
}

// The cases of one step: what the split gave, with what the state decided.
void assemble(b_automaton& a, const literal_list& base, const std::vector<split_case>& split,
              std::vector<b_autom_case>& cases) {
  bddpp_manager* m = a.manager_associe();
  const long n = a.nb_state_vars();
  cases.clear();
  cases.reserve(split.size());
  // Scratch lists kept from one step to the next (one step runs at a time in a thread).
  static thread_local literal_list base_next, base_outs, next, outs;
  base_next.clear();
  base_outs.clear();
  for (const auto& literal : base) (literal.first < n ? base_next : base_outs).push_back(literal);
  cube_builder next_cubes(m, base_next), out_cubes(m, base_outs);
  for (const split_case& s : split) {
    next.clear();
    outs.clear();
    for (step_literal l : s.decided) (l.var() < n ? next : outs).push_back(l.as_pair());
    cases.push_back({s.cond, next_cubes.cube_with(next), out_cubes.cube_with(outs)});
    note_undecided(a, s);
  }
}

}  // namespace

// What the steps of one automaton share: the equations in dependency order with their
// supports, the cofactors computed so far and the splits made so far. Valid while the
// latest-date order and every right-hand side stay those it was built from.
struct symbolic_step_memo {
  struct equation {
    long index;
    long rank;
    Bddexpression* expression;
    bdd source;
    std::vector<long> support;  // variable indices the source reads
  };
  long variables = -1;           // the manager's variable count then
  bool usable = false;           // false when the equations read each other in a loop
  std::vector<equation> by_dependency;  // an equation after every equation it reads
  std::vector<long> place_by_rank;      // by latest-date place: index into by_dependency
  std::vector<signed char> defined;     // by variable index: 1 when an equation defines it

  // Cofactors by equation (dependency place) and by the values of its support, read base 3:
  // open addressing with linear probing in a power-of-two table twice the size of what it
  // holds, emptied at once when full. No allocation per entry, one probe in the usual case.
  class cofactor_table {
   public:
    const bdd* find(std::size_t equation, std::uint64_t values) const {
      if (slots_.empty()) return nullptr;
      for (std::size_t k = start(equation, values);; k = (k + 1) & (slots_.size() - 1)) {
        const slot& s = slots_[k];
        if (s.f.node == nullptr) return nullptr;
        if (s.equation == equation && s.values == values) return &s.f;
      }
    }
    void insert(std::size_t equation, std::uint64_t values, const bdd& f) {
      if (size_ >= max_cofactors) clear();
      if (2 * size_ >= slots_.size()) grow();
      place({values, equation, f});
      ++size_;
    }
    void clear() {
      for (slot& s : slots_) s.f = bdd();
      size_ = 0;
    }

   private:
    struct slot {
      std::uint64_t values = 0;
      std::size_t equation = 0;
      bdd f;  // unbound: the slot is free
    };
    // Doubles the table (from 256 slots): a step that needs few cofactors keeps few.
    void grow() {
      std::vector<slot> old(std::max<std::size_t>(256, 2 * slots_.size()));
      old.swap(slots_);
      for (slot& s : old)
        if (s.f.node != nullptr) place(std::move(s));
    }
    void place(slot s) {
      std::size_t k = start(s.equation, s.values);
      while (slots_[k].f.node != nullptr) k = (k + 1) & (slots_.size() - 1);
      slots_[k] = std::move(s);
    }
    std::size_t start(std::size_t equation, std::uint64_t values) const {
      const std::uint64_t h = (values + equation * 0x9e3779b97f4a7c15ULL) * 0xff51afd7ed558ccdULL;
      return static_cast<std::size_t>(h >> 32) & (slots_.size() - 1);
    }
    std::vector<slot> slots_;
    std::size_t size_ = 0;
  };
  cofactor_table cofactors;

  struct split_key_hash {
    std::size_t operator()(const std::vector<std::uintptr_t>& k) const {
      std::uint64_t h = 0xcbf29ce484222325ULL;
      for (std::uintptr_t x : k) h = (h ^ x) * 0x100000001b3ULL;
      return static_cast<std::size_t>(h ^ (h >> 29));
    }
  };
  struct split_entry {
    std::vector<bdd> held;  // the equations of the key, so that its nodes stay theirs
    std::vector<split_case> cases;
  };
  std::unordered_map<std::vector<std::uintptr_t>, split_entry, split_key_hash> splits;
  std::size_t kept_literals = 0;  // in the cases of `splits`

  // The "no possible evaluation" notes of a case, in the order they are shown: the note
  // (as in split_case::undecided) and the dependency place of the equation whose staying
  // open gives it, or -1 when the variable's equation has no right-hand side at all.
  std::vector<std::pair<long, long>> notes;
  long ordered_count = 0;  // equations in latest-date order
  bool notes_without_equation = false;  // some note is there whatever the case decides

  // Splits are kept while they are found again often enough to pay for keeping them; in
  // an exploration whose states rarely share one, only one miss in keep_one_in is kept, so
  // that a change of pattern is still noticed.
  long split_hits = 0;
  long split_misses = 0;
  static constexpr long keep_one_in = 16;
  static constexpr long misses_before_judging = 256;
  bool worth_keeping() const {
    if (split_misses < misses_before_judging || split_hits * keep_one_in >= split_misses)
      return true;
    return split_misses % keep_one_in == 0;
  }

  // What the previous step left, which the next one starts from: the values its state gave
  // its own variables, and (in `values` and `reduced`) every equation simplified under it.
  bool values_valid = false;
  std::vector<signed char> state_values;
  std::vector<std::vector<std::size_t>> readers_of;  // by variable: dependency places reading it
  std::vector<char> dirty;                           // by dependency place: to simplify again

  // The scratch of remembered_split: what each case leaves to the cases below it, and the
  // cases waiting, each as the state it starts from, the cube it adds and its condition.
  struct split_state {
    std::size_t waiting = 0;  // its cases still in the queue
    std::vector<signed char> values;
    std::vector<std::size_t> open;  // dependency places still open, in dependency order
    step_literals decided;        // literals decided below the state
  };
  struct split_pending {
    std::size_t parent;
    bdd added;
    bdd cond;
  };
  std::vector<split_state> split_states;
  std::vector<split_pending> split_queue;
  std::vector<std::size_t> free_split_states;
  std::vector<std::size_t> case_open;
  step_literals case_decided;
  std::vector<std::uint32_t> case_changed;  // by dependency place: stamp of the last change
  std::uint32_t case_stamp = 0;

  // Scratch of one step.
  std::vector<signed char> state_scratch;  // the values the state gives its own variables
  std::vector<split_case> fresh_cases;     // a split not kept
  std::vector<signed char> values;
  std::vector<signed char> case_values;
  std::vector<bdd> case_reduced;  // by dependency place
  std::vector<bdd> reduced;  // by dependency place
  std::vector<std::uintptr_t> key;
  literal_list literals;
  literal_list base;  // the literals the state decides

  // What the memo was built from, compared before every step: the dates that fix the
  // latest-date order, and every equation of the forest with its right-hand side. A plain
  // walk over these vectors, so that a step does not pay for walking the forest's sets.
  struct source_entry {
    long index;
    const Bddexpression* expression;
    int abstraction;
    bdd source;
  };
  long level = -1;
  std::vector<int> late_dates;
  std::vector<source_entry> sources;  // every equation of the forest, by increasing index

  bool still_valid(b_automaton& a) const {
    Bddexpressionwood* w = a.wood_associee();
    if (variables != a.manager_associe()->variables_number || level != w->nb_level ||
        late_dates != w->late_dates || sources.size() != w->indexes().size())
      return false;
    // As many equations as then, each where it was: the same indexes.
    for (const source_entry& s : sources) {
      const Bddexpression* e = w->equation(s.index);
      if (e != s.expression || e->abstraction != s.abstraction || e->bddexp != s.source)
        return false;
    }
    return true;
  }

  void build(b_automaton& a) {
    bddpp_manager* m = a.manager_associe();
    Bddexpressionwood* w = a.wood_associee();
    variables = m->variables_number;
    level = w->nb_level;
    late_dates = w->late_dates;
    sources.clear();
    for (long i : w->indexes()) {
      const Bddexpression* e = w->equation(i);
      sources.push_back({i, e, e->abstraction, e->bddexp});
    }
    cofactors.clear();
    splits.clear();
    kept_literals = 0;
    split_hits = 0;
    split_misses = 0;
    by_dependency.clear();
    defined.assign(static_cast<std::size_t>(variables), 0);
    std::vector<std::pair<long, long>> ranked = ranked_equations(a);
    std::vector<long> rank_place(static_cast<std::size_t>(variables), -1);
    for (std::size_t r = 0; r < ranked.size(); ++r) {
      defined[ranked[r].second] = 1;
      rank_place[ranked[r].second] = static_cast<long>(r);
    }
    // Depth-first over what each equation reads; a loop makes the memo unusable.
    std::vector<equation> by_rank;
    for (const auto& r : ranked) {
      Bddexpression* e = w->equation(r.second);
      equation q{r.second, r.first, e, e->bddexp, {}};
      if (e->bddexp.node->id >= 0)
        for (long id : e->bddexp.node->depend_ids()->ids()) q.support.push_back(m->index_of_id[id]);
      by_rank.push_back(std::move(q));
    }
    std::vector<signed char> state(ranked.size(), 0);  // 0 new, 1 on the stack, 2 placed
    std::vector<long> placed(ranked.size(), -1);
    usable = true;
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    for (std::size_t root = 0; root < ranked.size() && usable; ++root) {
      if (state[root] != 0) continue;
      stack.push_back({root, 0});
      state[root] = 1;
      while (!stack.empty() && usable) {
        auto& [r, next] = stack.back();
        const std::vector<long>& support = by_rank[r].support;
        if (next < support.size()) {
          long v = support[next++];
          long d = v >= 0 && v < variables ? rank_place[v] : -1;
          if (d < 0 || state[d] == 2) continue;
          if (state[d] == 1) {
            usable = false;
            break;
          }
          state[d] = 1;
          stack.push_back({static_cast<std::size_t>(d), 0});
          continue;
        }
        state[r] = 2;
        placed[r] = static_cast<long>(by_dependency.size());
        by_dependency.push_back(by_rank[r]);
        stack.pop_back();
      }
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
    ordered_count = a.latest_order().count;
    notes.clear();
    const long n = a.nb_state_vars();
    const long first_output = 2L * n + a.nb_inputs();
    auto note = [&](long i, long text) {
      Bddexpression* e = w->equation(i);
      if (e == nullptr) return;
      if (e->bddexp.node == nullptr) notes.emplace_back(text, -1);
      else if (rank_place[i] >= 0) notes.emplace_back(text, place_by_rank[rank_place[i]]);
    };
    for (long k = 0; k < n; ++k) note(n + k, k);
    for (long k = 0; k < a.nb_outputs(); ++k) note(first_output + k, -1 - k);
    notes_without_equation = false;
    for (const auto& text : notes) notes_without_equation |= text.second < 0;
  }
};

namespace {

// The values a cube gives its variables, written into `values` (literal_free elsewhere);
// false when `state` is not a cube or fixes a variable that an equation defines. Each
// variable written is reported to `wrote`.
template <class Wrote>
bool write_cube(bddpp_manager* m, const bdd& state, const std::vector<signed char>& defined,
                std::vector<signed char>& values, Wrote&& wrote) {
  bdd_node* n = state.node;
  int link = state.link_type;
  if (n == nullptr) return false;
  while (n != m->node_one) {
    const long i = m->index_of_id[n->id];
    if (defined[i] != 0) return false;
    const bool then_zero = n->then_node == m->node_one && link != bdd_link_normal;
    const int else_link = link * n->else_link_type;
    const bool else_zero = n->else_node == m->node_one && else_link != bdd_link_normal;
    if (then_zero == else_zero) return false;  // both branches open: not a cube
    values[i] = then_zero ? 0 : 1;
    wrote(static_cast<std::size_t>(i));
    if (then_zero) {
      n = n->else_node;
      link = else_link;
    } else {
      n = n->then_node;
    }
  }
  return link == bdd_link_normal;  // the constant false is no state to step from
}
bool write_cube(bddpp_manager* m, const bdd& state, const std::vector<signed char>& defined,
                std::vector<signed char>& values) {
  return write_cube(m, state, defined, values, [](std::size_t) {});
}

// The right-hand side of the equation at dependency place p simplified under `values`:
// its cofactor by the values its support takes, remembered under those values. Sets `value`
// to 0 or 1 when that is a constant, literal_free otherwise.
void simplify(bddpp_manager* m, symbolic_step_memo& memo, std::size_t p,
              const std::vector<signed char>& values, bdd& exp, int& value) {
  const symbolic_step_memo::equation& q = memo.by_dependency[p];
  value = Bdd_follow_values(*m, q.source, values.data());
  if (value != literal_free) {
    exp = bdd();
    return;
  }
  const bool keyed = q.support.size() <= max_key_variables;
  std::uint64_t key = 0;
  if (keyed)
    for (long v : q.support) key = key * 3 + static_cast<std::uint64_t>(values[v]);
  const bdd* found = keyed ? memo.cofactors.find(p, key) : nullptr;
  if (found != nullptr) {
    exp = *found;
  } else {
    memo.literals.clear();
    for (long v : q.support)
      if (values[v] != literal_free) memo.literals.emplace_back(v, values[v]);
    exp = memo.literals.empty() ? q.source
                                : m->Bdd_cube_reduce(q.source, Bdd_cube_of_literals(*m, memo.literals));
    if (keyed) memo.cofactors.insert(p, key, exp);
  }
  if (m->Bdd_is_tautology(exp)) {
    value = m->Bdd_is_one_tautologic(exp) ? 1 : 0;
    exp = bdd();
  }
}

// The split of the equations the state left open (memo.reduced, under memo.values), each
// case simplified from the sources under the state and its condition: the same cases as
// symbolic_split. A case adds literals on variables its parent left free, so what the parent
// decided stays decided with the same value: a case starts from its parent's values and
// simplifies only the equations still open there. False when a condition fixes a variable
// that an equation defines, which only symbolic_split follows. An equation none of whose
// variables the case changed keeps its parent's form, open: only those that read a variable
// of the added cube, or an equation the case decided, are simplified again.
bool remembered_split(b_automaton& a, symbolic_step_memo& memo, std::vector<split_case>& cases) {
  bddpp_manager* m = a.manager_associe();
  // The states of the split live in the memo's arena, the cases waiting in its queue; both
  // keep their storage from one step to the next, so a split allocates nothing in the
  // usual case. The cases are rewritten in place for the same reason. A state whose cases
  // have all left the queue is free for another, and the queue drops the cases it is done
  // with: a split with hundreds of thousands of cases holds only the states and cases still
  // waiting, not all it ever made.
  std::vector<symbolic_step_memo::split_state>& states = memo.split_states;
  std::vector<symbolic_step_memo::split_pending>& queue = memo.split_queue;
  std::vector<std::size_t>& free_states = memo.free_split_states;
  std::size_t states_used = 0, cases_made = 0;
  free_states.clear();
  auto new_state = [&]() -> std::size_t {
    if (!free_states.empty()) {
      const std::size_t reused = free_states.back();
      free_states.pop_back();
      return reused;
    }
    if (states_used == states.size()) states.emplace_back();
    return states_used++;
  };
  {
    symbolic_step_memo::split_state& root = states[new_state()];
    root.waiting = 1;
    root.values = memo.values;
    root.open.clear();
    root.decided.clear();
    for (std::size_t p = 0; p < memo.reduced.size(); ++p)
      if (memo.reduced[p].node != nullptr) root.open.push_back(p);
  }
  bdd one = m->Bdd_one();
  queue.clear();
  queue.push_back({0, one, one});
  std::vector<signed char>& values = memo.case_values;
  step_literals& decided = memo.case_decided;
  std::vector<std::size_t>& open = memo.case_open;
  // changed[p] == stamp: equation p reads a variable that the current case changed.
  std::vector<std::uint32_t>& changed = memo.case_changed;
  auto touch_readers = [&](std::size_t v) {
    for (std::size_t r : memo.readers_of[v]) changed[r] = memo.case_stamp;
  };
  for (std::size_t head = 0; head < queue.size(); ++head) {
    if (head >= 4096 && 2 * head >= queue.size()) {
      queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
    const std::size_t parent = queue[head].parent;
    const bdd added = std::move(queue[head].added);
    const bdd cond = std::move(queue[head].cond);
    if (++memo.case_stamp == 0) {
      std::fill(changed.begin(), changed.end(), 0);
      memo.case_stamp = 1;
    }
    values = states[parent].values;
    if (!write_cube(m, added, memo.defined, values, touch_readers)) {
      queue.clear();
      return false;
    }
    decided = states[parent].decided;
    open.clear();
    long first_rank = -1;
    std::size_t first = 0;
    bool first_changed = false;
    for (std::size_t p : states[parent].open) {
      const symbolic_step_memo::equation& q = memo.by_dependency[p];
      const bool is_changed = changed[p] == memo.case_stamp;
      if (is_changed) {
        int value;
        simplify(m, memo, p, values, memo.case_reduced[p], value);
        if (value != literal_free) {
          values[q.index] = static_cast<signed char>(value);
          touch_readers(static_cast<std::size_t>(q.index));
          long var = literal_variable(a, q.index);
          if (var >= 0) decided.emplace_back(var, value);
          continue;
        }
      }
      open.push_back(p);
      if (q.rank < memo.ordered_count && (first_rank < 0 || q.rank < first_rank)) {
        first_rank = q.rank;
        first = p;
        first_changed = is_changed;
      }
    }
    if (first_rank < 0) {
      if (cases_made == cases.size()) cases.emplace_back();
      split_case& out = cases[cases_made++];
      out.cond = cond;
      out.decided.assign(decided.begin(), decided.end());
      out.undecided.clear();
      // With every equation decided, only the notes of variables without one are left.
      if (!open.empty() || memo.notes_without_equation) {
        for (const auto& note : memo.notes)
          if (note.second < 0 ||
              values[static_cast<std::size_t>(memo.by_dependency[note.second].index)] == literal_free)
            out.undecided.push_back(note.first);
      }
      if (--states[parent].waiting == 0) free_states.push_back(parent);
      continue;
    }
    if (!first_changed) {  // its form is its parent's: made again for the split
      int value;
      simplify(m, memo, first, values, memo.case_reduced[first], value);
    }
    bdd d = m->Bdd_one_implicant(memo.case_reduced[first]);
    const std::size_t below = new_state();
    states[below].values = values;
    states[below].open.assign(open.begin(), open.end());
    states[below].decided.assign(decided.begin(), decided.end());
    queue.push_back({below, d, m->Bdd_and(d, cond)});
    states[below].waiting = 1;
    bdd rest = m->Bdd_not(d);
    while (!m->Bdd_is_zero_tautologic(rest)) {
      bdd cube = m->Bdd_satisfy(rest);
      rest = m->Bdd_and(rest, m->Bdd_not(cube));
      queue.push_back({below, cube, m->Bdd_and(cube, cond)});
      ++states[below].waiting;
    }
    if (--states[parent].waiting == 0) free_states.push_back(parent);
  }
  queue.clear();
  cases.resize(cases_made);
  return true;
}

// The values a state's literals give its variables, written into `values` (literal_free
// elsewhere); false when a literal fixes a variable that an equation defines.
bool write_literals(const literal_list& state, const std::vector<signed char>& defined,
                    std::vector<signed char>& values) {
  for (const auto& literal : state) {
    const std::size_t i = static_cast<std::size_t>(literal.first);
    if (i >= values.size() || defined[i] != 0) return false;
    values[i] = literal.second != 0 ? 1 : 0;
  }
  return true;
}

// Takes the values of the state's own variables, written into memo.state_scratch, into
// memo.values, and simplifies the equations under them (memo.reduced, and their values in
// memo.values). Consecutive states of an exploration share most of their values, so only
// the equations that read a variable whose value changed since the previous step are
// simplified again, then those that read an equation whose result changed: a state costs
// what changed rather than the size of the circuit.
void evaluate_under_state(bddpp_manager* m, symbolic_step_memo& memo) {
  std::vector<signed char>& fresh = memo.state_scratch;
  auto touch_readers = [&](std::size_t v) {
    for (std::size_t r : memo.readers_of[v]) memo.dirty[r] = 1;
  };
  if (!memo.values_valid) {
    memo.values = fresh;
    std::fill(memo.dirty.begin(), memo.dirty.end(), 1);
  } else {
    // Compared eight values at a time: most of them are the same from one state to the next.
    const std::size_t size = fresh.size();
    for (std::size_t w = 0; w < size; w += 8) {
      const std::size_t end = std::min(size, w + 8);
      if (end - w == 8 && std::memcmp(&fresh[w], &memo.state_values[w], 8) == 0) continue;
      for (std::size_t v = w; v < end; ++v) {
        if (fresh[v] == memo.state_values[v]) continue;
        memo.values[v] = fresh[v];
        touch_readers(v);
      }
    }
  }
  memo.state_values.swap(fresh);
  memo.values_valid = true;
  for (std::size_t p = 0; p < memo.by_dependency.size(); ++p) {
    if (memo.dirty[p] == 0) continue;
    memo.dirty[p] = 0;
    const std::size_t index = static_cast<std::size_t>(memo.by_dependency[p].index);
    const signed char before = memo.values[index];
    const bdd reduced_before = memo.reduced[p];  // held: its node is not reused meanwhile
    int value;
    simplify(m, memo, p, memo.values, memo.reduced[p], value);
    memo.values[index] = static_cast<signed char>(value);
    if (value != before || memo.reduced[p] != reduced_before) touch_readers(index);
  }
}

// The split of the state whose values memo.state_scratch holds, through the memo, with what
// the state decides in memo.base.
const std::vector<split_case>* remembered_cases(b_automaton& a, symbolic_step_memo& memo) {
  bddpp_manager* m = a.manager_associe();
  evaluate_under_state(m, memo);
  // What the state decides, in increasing variable order: next states, then outputs.
  literal_list& base = memo.base;
  base.clear();
  const long n = a.nb_state_vars();
  const long first_output = 2L * n + a.nb_inputs();
  for (long k = 0; k < n; ++k) {
    const signed char v = memo.values[static_cast<std::size_t>(n + k)];
    if (v != literal_free && memo.defined[static_cast<std::size_t>(n + k)] != 0)
      base.emplace_back(k, v);
  }
  for (long i = first_output; i < first_output + a.nb_outputs(); ++i) {
    const signed char v = memo.values[static_cast<std::size_t>(i)];
    if (v != literal_free && memo.defined[static_cast<std::size_t>(i)] != 0)
      base.emplace_back(i, v);
  }

  // The undecided equations in latest-date order, as the key of their split.
  memo.key.clear();
  for (long p : memo.place_by_rank) {
    const bdd& exp = memo.reduced[static_cast<std::size_t>(p)];
    if (exp.node == nullptr) continue;
    memo.key.push_back(static_cast<std::uintptr_t>(p));
    memo.key.push_back(reinterpret_cast<std::uintptr_t>(exp.node) ^
                       static_cast<std::uintptr_t>(exp.link_type == bdd_link_inverse));
  }
  auto found = memo.splits.find(memo.key);
  if (found != memo.splits.end()) {
    ++memo.split_hits;
    return &found->second.cases;
  }
  ++memo.split_misses;
  std::vector<split_case>& cases = memo.fresh_cases;
  if (!remembered_split(a, memo, cases)) {
    std::vector<open_equation> open;
    for (long p : memo.place_by_rank) {
      const bdd& exp = memo.reduced[static_cast<std::size_t>(p)];
      if (exp.node == nullptr) continue;
      const symbolic_step_memo::equation& q = memo.by_dependency[static_cast<std::size_t>(p)];
      open.push_back({q.index, q.rank, exp});
    }
    cases = symbolic_split(a, open).run();
  }
  if (!memo.worth_keeping()) return &cases;
  std::size_t literals = 0;
  for (const split_case& c : cases) literals += c.decided.size() + c.undecided.size();
  if (literals > max_kept_literals) return &cases;
  if (memo.splits.size() >= max_splits || memo.kept_literals + literals > max_kept_literals) {
    memo.splits.clear();
    memo.kept_literals = 0;
  }
  memo.kept_literals += literals;
  symbolic_step_memo::split_entry entry;
  for (long p : memo.place_by_rank) {
    const bdd& exp = memo.reduced[static_cast<std::size_t>(p)];
    if (exp.node != nullptr) entry.held.push_back(exp);
  }
  entry.cases = std::move(cases);
  return &memo.splits.emplace(memo.key, std::move(entry)).first->second.cases;
}

// One step from a state given as a cube (`cube`) or as literals (`literals`, when `cube` is
// null): `deliver(base, split)` receives what the state decides and the split below it.
template <class Deliver>
void step_from(b_automaton& a, symbolic_step_memo& memo, const bdd* cube,
               const literal_list* literals, Deliver&& deliver) {
  bddpp_manager* m = a.manager_associe();
  if (memo.usable) {
    std::vector<signed char>& values = memo.state_scratch;
    values.assign(static_cast<std::size_t>(memo.variables), literal_free);
    const bool written = cube != nullptr ? write_cube(m, *cube, memo.defined, values)
                                         : write_literals(*literals, memo.defined, values);
    if (written) {
      deliver(memo.base, *remembered_cases(a, memo));
      return;
    }
  }
  bdd state;
  if (cube != nullptr) {
    state = *cube;
  } else {
    literal_list copy = *literals;
    state = Bdd_cube_of_literals(*m, copy);
  }
  state_reduction r = reduce_under_state(a, state);
  deliver(r.decided, symbolic_split(a, r.open).run());
}

// The cases of one step as literals: what the state decided, and what the split gave.
void assemble_literals(b_automaton& a, const literal_list& base,
                       const std::vector<split_case>& split, b_autom_literal_cases& cases) {
  cases.base = base;
  if (!std::is_sorted(cases.base.begin(), cases.base.end()))
    std::sort(cases.base.begin(), cases.base.end());
  cases.cond.clear();
  cases.literals.clear();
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
    std::sort(cases.literals.begin() + static_cast<std::ptrdiff_t>(at), cases.literals.end());
    cases.first.push_back(cases.literals.size());
    note_undecided(a, s);
  }
}

}  // namespace

symbolic_step_memo& b_automaton::step_memo() {
  if (!step_memo_) step_memo_ = std::make_shared<symbolic_step_memo>();
  if (!step_memo_->still_valid(*this)) step_memo_->build(*this);
  return *step_memo_;
}

void b_automaton::collect_after_step() {
  bddpp_manager* m = manager_associe();
  std::size_t nodes = m->map.size();
  if (nodes >= gc_min_nodes && nodes >= gc_growth_factor * nodes_after_gc) {
    m->Bdd_gc();
    nodes_after_gc = m->map.size();
  }
}

long b_automaton::evaluation_etats_suivants(bdd& state, std::vector<b_autom_case>& cases) {
  step_from(*this, step_memo(), &state, nullptr,
            [&](const literal_list& base, const std::vector<split_case>& split) {
              assemble(*this, base, split, cases);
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
