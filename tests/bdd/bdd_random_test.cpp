// Differential test: random functions built by every operation of the engine,
// with collections at random points, compared with truth tables kept as bit
// vectors. Equal functions must be the same handle.
#include <algorithm>
#include <bitset>
#include <list>
#include <random>
#include <vector>

#include "bdd/bdd.h"
#include <gtest/gtest.h>

namespace {

constexpr int max_vars = 8;
constexpr int rows = 1 << max_vars;  // one bit per assignment of the variables
using table = std::bitset<rows>;

// Variable i is true in row r exactly when bit i of r is set.
table var_table(int i) {
  table t;
  for (int r = 0; r < rows; ++r) t[r] = (r >> i) & 1;
  return t;
}

table cofactor_table(const table& f, int i, bool value) {
  table t;
  for (int r = 0; r < rows; ++r) t[r] = f[value ? (r | (1 << i)) : (r & ~(1 << i))];
  return t;
}

table compose_table(const table& f, int i, const table& g) {
  table t;
  for (int r = 0; r < rows; ++r) t[r] = f[g[r] ? (r | (1 << i)) : (r & ~(1 << i))];
  return t;
}

struct sample {
  bdd f;
  table t;
};

class random_run {
 public:
  random_run(unsigned seed, int vars) : rng_(seed), vars_(vars) {
    for (int i = 0; i < vars_; ++i) {
      pool_.push_back({m_.New_var_last("v" + std::to_string(i)), var_table(i)});
      var_.push_back(pool_.back());
    }
    pool_.push_back({m_.Bdd_one(), table().set()});
    pool_.push_back({m_.Bdd_zero(), table()});
  }

  void step() {
    const int op = pick(13);
    const sample a = any(), b = any(), c = any();
    const int i = pick(vars_);
    switch (op) {
      case 0: add(m_.Bdd_and(a.f, b.f), a.t & b.t); break;
      case 1: add(m_.Bdd_or(a.f, b.f), a.t | b.t); break;
      case 2: add(m_.Bdd_not(a.f), ~a.t); break;
      case 3: add(m_.Bdd_ite(a.f, b.f, c.f), (a.t & b.t) | (~a.t & c.t)); break;
      case 4: add(m_.Bdd_compose(a.f, var_[i].f, b.f), compose_table(a.t, i, b.t)); break;
      case 5: {
        std::vector<long> perm(m_.variables_number);
        for (long k = 0; k < m_.variables_number; ++k) perm[k] = k;
        std::shuffle(perm.begin(), perm.end(), rng_);
        table t;
        for (int r = 0; r < rows; ++r) {
          // Variable k of f reads variable perm[k] of the result's assignment.
          int src = 0;
          for (int k = 0; k < vars_; ++k) src |= ((r >> perm[k]) & 1) << k;
          t[r] = a.t[src];
        }
        add(m_.Bdd_replace_vars(a.f, perm.data()), t);
        break;
      }
      case 6: {
        table t = a.t;
        for (int k = i; k < vars_; ++k) t = cofactor_table(t, k, false) | cofactor_table(t, k, true);
        add(m_.Bdd_keep_first_variables(a.f, i), t);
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
        std::vector<int> values(m_.variables_number, 2);
        for (int k = 0; k < vars_; ++k) {
          const int v = pick(3);
          if (v == 2) continue;
          values[k] = v;
          cube = m_.Bdd_and(cube, v ? var_[k].f : m_.Bdd_not(var_[k].f));
          t = cofactor_table(t, k, v == 1);
        }
        if (m_.Bdd_is_one_tautologic(cube)) t = a.t;
        if (op == 8) {
          add(m_.Bdd_cube_reduce(a.f, cube), t);
          int link = 1;
          bdd_node* n = m_.Bdd_cube_reduce(a.f.link_type, a.f.node, values.data(), link);
          add(bdd(&m_, link, n), t);
        } else {
          add(m_.Bdd_reduce(a.f, cube), t);
        }
        break;
      }
      case 10: add(Bdd_isomorphe(&m_, &m_, a.f), a.t); break;
      case 11: {
        // Evaluation with free entries: 2 exactly when the free variables matter.
        std::vector<int> values(m_.variables_number, 2);
        table t = a.t;
        for (int k = 0; k < vars_; ++k)
          if (pick(2)) {
            values[k] = pick(2);
            t = cofactor_table(t, k, values[k] == 1);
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
    }
    const int gc = pick(40);
    if (gc == 0) collect(64);                             // many nodes die at once
    if (gc == 1) collect(static_cast<int>(pool_.size()) - 1);  // a few die
  }

  void collect(int keep = 64) {
    // Forget some samples first, so that the collection has something to free.
    while (static_cast<int>(pool_.size()) > std::max(keep, 2 + vars_))
      pool_.erase(pool_.begin() + vars_ + 2 + pick(static_cast<int>(pool_.size()) - vars_ - 2));
    m_.Bdd_gc();
    ASSERT_TRUE(m_.Bdd_check_invariants());
    // Nothing unreferenced survives a collection but the variable nodes.
    long unreferenced = 0;
    m_.map.for_each([&](const bdd_node* n) {
      unreferenced += n->refs_number <= 0 && m_.var_nodes[n->id] != n;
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
  const sample& any() { return pool_[pick(static_cast<int>(pool_.size()))]; }

  void add(const bdd& f, const table& t) {
    ASSERT_EQ(f.manager, &m_);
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
    std::vector<int> values(m_.variables_number);
    for (int r = 0; r < rows; ++r) {
      for (int k = 0; k < vars_; ++k) values[k] = (r >> k) & 1;
      t[r] = m_.Bdd_eval_for_literal(f, values.data()) == 1;
    }
    // Variables beyond the manager's count never occur: rows differing only there agree.
    return t;
  }

  std::mt19937 rng_;
  int vars_;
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
    random_run run(seed, 3 + static_cast<int>(seed % 6));
    for (int s = 0; s < steps && !testing::Test::HasFatalFailure(); ++s) run.step();
    if (!testing::Test::HasFatalFailure()) run.finish();
    if (testing::Test::HasFatalFailure()) return;
  }
}
