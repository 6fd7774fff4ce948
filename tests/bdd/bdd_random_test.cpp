// Differential test: random functions built by every operation of the engine,
// with collections and changes of the variable order at random points, compared
// with truth tables kept as bit vectors. Equal functions must be the same handle.
// Tables are indexed by variable id; arrays handed to the engine by index.
#include <algorithm>
#include <bitset>
#include <list>
#include <random>
#include <sstream>
#include <vector>

#include "bdd/bdd.h"
#include "truth_tables.h"
#include <gtest/gtest.h>

using bdd_detail::internals;

namespace {

constexpr int max_vars = 8;
using tables = truth_tables<max_vars>;
constexpr int rows = tables::rows;
using table = tables::table;

table var_table(int i) { return tables::var(i); }
table cofactor_table(const table& f, int i, bool value) { return tables::cofactor(f, i, value); }
table compose_table(const table& f, int i, const table& g) { return tables::compose(f, i, g); }
table quantify_table(const table& f, const std::vector<int>& vars, bool universal) {
  return tables::quantify(f, vars, universal);
}

struct sample {
  bdd f;
  table t;
};

class random_run {
 public:
  random_run(unsigned seed, int vars, bool reorder) : rng_(seed), vars_(vars), reorder_(reorder) {
    // With reordering, variables are also created at random places in the order.
    for (int i = 0; i < vars_; ++i) {
      const bdd v = reorder_ ? m_.New_var_at_index("v" + std::to_string(i), pick(i + 1))
                             : m_.New_var_last("v" + std::to_string(i));
      pool_.push_back({v, var_table(i)});
      var_.push_back(pool_.back());
    }
    pool_.push_back({m_.Bdd_one(), table().set()});
    pool_.push_back({m_.Bdd_zero(), table()});
  }

  void step() {
    const int op = pick(19);
    SCOPED_TRACE("operation " + std::to_string(op));
    const sample a = any(), b = any(), c = any();
    const int i = pick(vars_);
    switch (op) {
      case 0: add(m_.Bdd_and(a.f, b.f), a.t & b.t); break;
      case 1: add(m_.Bdd_or(a.f, b.f), a.t | b.t); break;
      case 2: add(m_.Bdd_not(a.f), ~a.t); break;
      case 3: add(m_.Bdd_ite(a.f, b.f, c.f), (a.t & b.t) | (~a.t & c.t)); break;
      case 4: add(m_.Bdd_compose(a.f, var_[i].f, b.f), compose_table(a.t, i, b.t)); break;
      case 5: {
        std::vector<long> perm(m_.Variables_number());
        for (long k = 0; k < m_.Variables_number(); ++k) perm[k] = k;
        std::shuffle(perm.begin(), perm.end(), rng_);
        table t;
        for (int r = 0; r < rows; ++r) {
          // The variable at index k of f reads the one at index perm[k] in the result.
          int src = 0;
          for (int k = 0; k < vars_; ++k) src |= ((r >> id_at(perm[index_of(k)])) & 1) << k;
          t[r] = a.t[src];
        }
        add(m_.Bdd_replace_vars(a.f, perm.data()), t);
        break;
      }
      case 6: {
        std::vector<int> dropped;
        for (int k = 0; k < vars_; ++k)
          if (index_of(k) >= i) dropped.push_back(k);
        add(m_.Bdd_keep_first_variables(a.f, i), quantify_table(a.t, dropped, false));
        break;
      }
      case 7: {
        const bool positive = pick(2) == 0;
        const bdd lit = positive ? var_[i].f : m_.Bdd_not(var_[i].f);
        add(m_.Bdd_exist(a.f, lit), cofactor_table(a.t, i, false) | cofactor_table(a.t, i, true));
        break;
      }
      case 8:
      case 9: {
        // A random cube, used by restriction (the handle and the array forms) and reduce.
        bdd cube = m_.Bdd_one();
        table t = a.t;
        std::vector<int> values(m_.Variables_number(), 2);
        for (int k = 0; k < vars_; ++k) {
          const int v = pick(3);
          if (v == 2) continue;
          values[index_of(k)] = v;
          cube = m_.Bdd_and(cube, v ? var_[k].f : m_.Bdd_not(var_[k].f));
          t = cofactor_table(t, k, v == 1);
        }
        if (m_.Bdd_is_one_tautologic(cube)) t = a.t;
        if (op == 8) {
          add(m_.Bdd_cube_reduce(a.f, cube), t);
          int link = 1;
          bdd_node* n =
              m_.Bdd_cube_reduce(internals::link(a.f), internals::node(a.f), values.data(), link);
          add(bdd(&m_, link, n), t);
        } else {
          add(m_.Bdd_reduce(a.f, cube), t);
        }
        break;
      }
      case 10: add(Bdd_isomorphe(&m_, &m_, a.f), a.t); break;
      case 11: {
        // Evaluation with free entries: 2 exactly when the free variables matter.
        std::vector<int> values(m_.Variables_number(), 2);
        table t = a.t;
        for (int k = 0; k < vars_; ++k)
          if (pick(2)) {
            const int v = pick(2);
            values[index_of(k)] = v;
            t = cofactor_table(t, k, v == 1);
          }
        const int want = t.all() ? 1 : t.none() ? 0 : 2;
        EXPECT_EQ(m_.Bdd_eval_for_literal(a.f, values.data()), want);
        break;
      }
      case 12: {
        // A cover in any mode is a list of cubes whose disjunction is the function.
        const int mode = pick(3);
        std::list<bdd> cover;
        m_.Bdd_sop(a.f, cover, mode);
        bdd sum = m_.Bdd_zero();
        for (const bdd& q : cover) {
          ASSERT_TRUE(m_.Bdd_is_cube(q));
          ASSERT_TRUE(m_.Bdd_imply(q, a.f));
          sum = m_.Bdd_or(sum, q);
        }
        ASSERT_EQ(sum, a.f) << "mode " << mode;
        break;
      }
      case 13: {
        const std::vector<int> vars = random_vars();
        add(m_.Bdd_and_exist(a.f, b.f, cube_of(vars, true)), quantify_table(a.t & b.t, vars, false));
        break;
      }
      case 14: {
        const std::vector<int> vars = random_vars();
        const bool universal = pick(2) == 0;
        const bdd cube = cube_of(vars, true);
        add(universal ? m_.Bdd_forall_cube(a.f, cube) : m_.Bdd_exist_cube(a.f, cube),
            quantify_table(a.t, vars, universal));
        break;
      }
      case 15: {
        // Any map of ids, not only a permutation; -1 and a short vector keep ids.
        std::vector<long> new_id(pick(vars_ + 1));
        for (long& id : new_id) id = pick(vars_ + 1) - 1;
        table t;
        for (int r = 0; r < rows; ++r) {
          int src = 0;
          for (int k = 0; k < vars_; ++k) {
            const int to = k < static_cast<int>(new_id.size()) && new_id[k] >= 0 ? new_id[k] : k;
            src |= ((r >> to) & 1) << k;
          }
          t[r] = a.t[src];
        }
        add(m_.Bdd_permute(a.f, new_id), t);
        break;
      }
      case 16: add(m_.Bdd_constrain(a.f, b.f), constrain_table(a.t, b.t)); break;
      case 17: {
        // Restrict: f wherever the care set holds, and no variable that f does not read.
        const bdd r = m_.Bdd_restrict(a.f, b.f);
        const table t = table_of(r);
        ASSERT_EQ(t & b.t, a.t & b.t);
        for (long id : m_.set_of_id_depend_on(r)) ASSERT_TRUE(m_.Bdd_depends_on(a.f, var_[id].f));
        add(r, t);
        break;
      }
      case 18: {
        const std::vector<int> vars = random_vars();
        std::vector<int> others;
        for (int k = 0; k < vars_; ++k)
          if (std::find(vars.begin(), vars.end(), k) == vars.end()) others.push_back(k);
        const bdd cube = cube_of(vars, false);
        const table seen = quantify_table(a.t, others, false);
        // Rows also run over the unused variables up to max_vars.
        const std::size_t count = seen.count() >> (others.size() + max_vars - vars_);
        ASSERT_EQ(m_.Bdd_sat_count(a.f, cube).to_string(), std::to_string(count));
        const bdd q = m_.Bdd_sat_one(a.f, cube);
        if (count == 0) {
          ASSERT_TRUE(m_.Bdd_is_zero_tautologic(q));
        } else {
          ASSERT_TRUE(m_.Bdd_is_cube(q));
          ASSERT_EQ(m_.set_of_id_depend_on(q).size(), vars.size());
          ASSERT_TRUE((table_of(q) & seen).any());
        }
        break;
      }
    }
    if (reorder_ && pick(25) == 0) change_order();
    const int gc = pick(40);
    if (gc == 0) collect(64);                             // many nodes die at once
    if (gc == 1) collect(static_cast<int>(pool_.size()) - 1);  // a few die
  }

  // Either a sifting or a random order reached by the same level swaps.
  void change_order() {
    if (pick(2) == 0) {
      m_.Bdd_reorder();
    } else {
      std::vector<long> order(m_.Variables_number());
      for (long k = 0; k < m_.Variables_number(); ++k) order[k] = k;
      std::shuffle(order.begin(), order.end(), rng_);
      ASSERT_TRUE(m_.Bdd_set_order(order));
      for (long k = 0; k < m_.Variables_number(); ++k) ASSERT_EQ(m_.Id_of_index(k), order[k]);
    }
    std::ostringstream err;
    ASSERT_TRUE(m_.Bdd_check_invariants(err)) << err.str();
    for (const sample& s : pool_) ASSERT_EQ(table_of(s.f), s.t);
  }

  void collect(int keep = 64) {
    // Forget some samples first, so that the collection has something to free.
    while (static_cast<int>(pool_.size()) > std::max(keep, 2 + vars_))
      pool_.erase(pool_.begin() + vars_ + 2 + pick(static_cast<int>(pool_.size()) - vars_ - 2));
    m_.Bdd_gc();
    ASSERT_TRUE(m_.Bdd_check_invariants());
    // Nothing unreferenced survives a collection but the variable nodes.
    long unreferenced = 0;
    internals::map(m_).for_each([&](const bdd_node* n) {
      unreferenced += n->refs_number <= 0 && internals::var_node(m_, n->id) != n;
    });
    ASSERT_EQ(unreferenced, 0);
  }

  void finish() {
    collect();
    // Canonicity over the whole pool: same table exactly when same handle.
    for (std::size_t p = 0; p < pool_.size(); ++p)
      for (std::size_t q = p + 1; q < pool_.size(); ++q)
        ASSERT_EQ(pool_[p].t == pool_[q].t, pool_[p].f == pool_[q].f) << p << " " << q;
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  int index_of(int id) const { return static_cast<int>(m_.Index_of_id(id)); }
  int id_at(long index) const { return static_cast<int>(m_.Id_of_index(index)); }

  std::vector<int> random_vars() {
    std::vector<int> vars;
    for (int k = 0; k < vars_; ++k)
      if (pick(2)) vars.push_back(k);
    return vars;
  }
  // Signs of the literals do not matter to the engine unless `positive`.
  bdd cube_of(const std::vector<int>& vars, bool random_signs) {
    bdd cube = m_.Bdd_one();
    for (int k : vars)
      cube = m_.Bdd_and(cube, random_signs && pick(2) ? m_.Bdd_not(var_[k].f) : var_[k].f);
    return cube;
  }

  // Each row outside c reads f at the nearest row inside c, where a variable
  // weighs more the higher it stands in the current order; 0 when c is empty.
  table constrain_table(const table& f, const table& c) {
    if (c.none()) return table();
    const int used = 1 << vars_;  // rows beyond repeat these: no function reads more
    std::vector<bool> nearest(used);
    for (int r = 0; r < used; ++r) {
      long best = -1;
      int best_row = 0;
      for (int q = 0; q < used; ++q) {
        if (!c[q]) continue;
        long distance = 0;
        for (int k = 0; k < vars_; ++k)
          if (((r ^ q) >> k) & 1) distance += 1L << (vars_ - 1 - index_of(k));
        if (best < 0 || distance < best) best = distance, best_row = q;
      }
      nearest[r] = f[best_row];
    }
    table t;
    for (int r = 0; r < rows; ++r) t[r] = nearest[r & (used - 1)];
    return t;
  }

  const sample& any() { return pool_[pick(static_cast<int>(pool_.size()))]; }

  void add(const bdd& f, const table& t) {
    ASSERT_EQ(f.owner(), &m_);
    ASSERT_EQ(table_of(f), t);
    for (const sample& s : pool_)
      if (s.t == t) {
        ASSERT_EQ(s.f, f);
        break;
      }
    pool_.push_back({f, t});
  }

  // Truth table read off the diagram itself, row by row.
  table table_of(const bdd& f) {
    table t;
    std::vector<int> values(m_.Variables_number());
    for (int r = 0; r < rows; ++r) {
      for (int k = 0; k < vars_; ++k) values[index_of(k)] = (r >> k) & 1;
      t[r] = m_.Bdd_eval_for_literal(f, values.data()) == 1;
    }
    // Variables beyond the manager's count never occur: rows differing only there agree.
    return t;
  }

  std::mt19937 rng_;
  int vars_;
  bool reorder_;
  bddpp_manager m_;
  std::vector<sample> pool_;
  std::vector<sample> var_;
};

}  // namespace

TEST(BddRandomTest, OperationsAgreeWithTruthTables) {
  constexpr int runs = 24;
  constexpr int steps = 1500;
  for (unsigned seed = 1; seed <= runs; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random_run run(seed, 3 + static_cast<int>(seed % 6), false);
    for (int s = 0; s < steps && !testing::Test::HasFatalFailure(); ++s) run.step();
    if (!testing::Test::HasFatalFailure()) run.finish();
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST(BddRandomTest, OperationsAgreeWithTruthTablesAcrossReordering) {
  constexpr int runs = 12;
  constexpr int steps = 800;
  for (unsigned seed = 1; seed <= runs; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    random_run run(seed, 3 + static_cast<int>(seed % 6), true);
    for (int s = 0; s < steps && !testing::Test::HasFatalFailure(); ++s) run.step();
    if (!testing::Test::HasFatalFailure()) run.finish();
    if (testing::Test::HasFatalFailure()) return;
  }
}
