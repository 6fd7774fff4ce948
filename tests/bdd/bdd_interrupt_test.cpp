// Interrupting operations: each operation of a table is stopped at a random
// poll, then the manager must pass its invariant check, free on the next
// collection exactly what the operation had made, keep every function it
// holds, and compute right results afterwards.
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bdd/bdd.h"
#include "truth_tables.h"
#include <gtest/gtest.h>

namespace {

constexpr int vars = 10;
using tables = truth_tables<vars>;
using table = tables::table;

// Three random functions over the variables, a cube and a renaming, built the
// same way from the same seed in every manager.
struct operands {
  explicit operands(unsigned seed) : rng(seed) {
    for (int i = 0; i < vars; ++i) v.push_back(m.New_var_last("v" + std::to_string(i)));
    for (int k = 0; k < 3; ++k) random_function(fs[k], ts[k]);
    for (int i = 0; i < vars; ++i)
      if (pick(3) == 0) quantified.push_back(i);
    cube = m.Bdd_one();
    for (int i : quantified) cube = m.Bdd_and(cube, v[i]);
    // Neighbours trade places: current and next state of a pair of variables.
    for (long i = 0; i < vars; ++i) renaming.push_back((i ^ 1L) < vars ? i ^ 1L : i);
  }

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  // A disjunction of random four-literal cubes, exclusive-or two variables.
  void random_function(bdd& f, table& t) {
    f = m.Bdd_zero();
    t.reset();
    for (int c = 0; c < 14; ++c) {
      bdd q = m.Bdd_one();
      table qt = table().set();
      for (int l = 0; l < 4; ++l) {
        const int i = pick(vars);
        const bool positive = pick(2) == 0;
        q = m.Bdd_and(q, positive ? v[i] : m.Bdd_not(v[i]));
        qt &= positive ? tables::var(i) : ~tables::var(i);
      }
      f = m.Bdd_or(f, q);
      t |= qt;
    }
    for (int x = 0; x < 2; ++x) {
      const int i = pick(vars);
      f = m.Bdd_xor(f, v[i]);
      t ^= tables::var(i);
    }
  }

  table table_of(const bdd& f) {
    table t;
    std::vector<int> values(vars);
    for (int r = 0; r < tables::rows; ++r) {
      for (int i = 0; i < vars; ++i) values[m.Index_of_id(i)] = (r >> i) & 1;
      t[r] = m.Bdd_eval_for_literal(f, values.data()) == 1;
    }
    return t;
  }

  std::mt19937 rng;
  bddpp_manager m;
  std::vector<bdd> v;
  bdd fs[3];
  table ts[3];
  std::vector<int> quantified;
  bdd cube;
  std::vector<long> renaming;
};

table renamed(const table& f, const std::vector<long>& new_id) {
  table t;
  for (int r = 0; r < tables::rows; ++r) {
    int source = 0;
    for (int i = 0; i < vars; ++i) source |= ((r >> new_id[i]) & 1) << i;
    t[r] = f[source];
  }
  return t;
}

struct interrupt_case {
  const char* name;
  std::function<bdd(operands&)> run;
  std::function<table(operands&)> expected;
  bool keeps_order;  // the node count after a collection is the one before the call
};

const std::vector<interrupt_case>& cases() {
  static const std::vector<interrupt_case> all = {
      {"and", [](operands& o) { return o.m.Bdd_and(o.fs[0], o.fs[1]); },
       [](operands& o) { return o.ts[0] & o.ts[1]; }, true},
      {"ite", [](operands& o) { return o.m.Bdd_ite(o.fs[0], o.fs[1], o.fs[2]); },
       [](operands& o) { return (o.ts[0] & o.ts[1]) | (~o.ts[0] & o.ts[2]); }, true},
      {"relational product",
       [](operands& o) { return o.m.Bdd_and_exist(o.fs[0], o.fs[1], o.cube); },
       [](operands& o) { return tables::quantify(o.ts[0] & o.ts[1], o.quantified, false); }, true},
      {"exists", [](operands& o) { return o.m.Bdd_exist_cube(o.fs[2], o.cube); },
       [](operands& o) { return tables::quantify(o.ts[2], o.quantified, false); }, true},
      {"for all", [](operands& o) { return o.m.Bdd_forall_cube(o.fs[2], o.cube); },
       [](operands& o) { return tables::quantify(o.ts[2], o.quantified, true); }, true},
      {"compose", [](operands& o) { return o.m.Bdd_compose(o.fs[0], o.v[3], o.fs[1]); },
       [](operands& o) { return tables::compose(o.ts[0], 3, o.ts[1]); }, true},
      {"renaming", [](operands& o) { return o.m.Bdd_permute(o.fs[1], o.renaming); },
       [](operands& o) { return renamed(o.ts[1], o.renaming); }, true},
      {"sifting",
       [](operands& o) {
         o.m.Bdd_reorder();
         return o.fs[0];
       },
       [](operands& o) { return o.ts[0]; }, false},
      {"and under automatic sifting",
       [](operands& o) {
         o.m.Bdd_set_auto_reorder(true, 1);
         return o.m.Bdd_and(o.fs[1], o.fs[2]);
       },
       [](operands& o) { return o.ts[1] & o.ts[2]; }, false},
  };
  return all;
}

void expect_consistent(bddpp_manager& m) {
  std::ostringstream err;
  EXPECT_TRUE(m.Bdd_check_invariants(err)) << err.str();
}

}  // namespace

TEST(BddInterruptTest, InterruptedOperationsLeaveAUsableManager) {
  std::mt19937 rng(7);
  for (const interrupt_case& c : cases()) {
    int interrupted = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
      // How many polls the whole operation asks, one per node made or swap.
      long polls = 0;
      {
        operands full(seed);
        full.m.set_interrupt_poll([&] { return ++polls, false; }, 1);
        c.run(full);
      }
      if (polls == 0) continue;  // nothing made: nothing to interrupt
      ++interrupted;
      operands o(seed);
      o.m.Bdd_gc();
      const std::size_t nodes_before = o.m.Node_count();
      const long stop_at = std::uniform_int_distribution<long>(1, polls)(rng);
      long asked = 0;
      o.m.set_interrupt_poll([&] { return ++asked == stop_at; }, 1);
      EXPECT_THROW(c.run(o), bdd_interrupted);
      EXPECT_EQ(asked, stop_at);
      o.m.set_interrupt_poll({});

      expect_consistent(o.m);
      o.m.Bdd_gc();
      expect_consistent(o.m);
      if (c.keeps_order) {
        EXPECT_EQ(o.m.Node_count(), nodes_before);
      }
      for (int k = 0; k < 3; ++k) EXPECT_EQ(o.table_of(o.fs[k]), o.ts[k]);
      EXPECT_EQ(o.table_of(c.run(o)), c.expected(o));
      EXPECT_EQ(o.table_of(o.m.Bdd_and_exist(o.fs[2], o.fs[0], o.cube)),
                tables::quantify(o.ts[2] & o.ts[0], o.quantified, false));
      o.m.Bdd_gc();
      expect_consistent(o.m);
      if (testing::Test::HasFailure()) return;
    }
    EXPECT_GE(interrupted, 4) << c.name;
  }
}

TEST(BddInterruptTest, PollIsAskedEveryIntervalOfNodesMade) {
  // 40 polls over 4000 nodes, one every 100; no poll at all once it is removed.
  operands o(1);
  long polls = 0;
  o.m.set_interrupt_poll([&] { return ++polls, false; }, 100);
  std::vector<bdd> kept;
  const std::size_t start = o.m.Node_count();
  bdd chain = o.m.Bdd_one();
  for (int i = 0; o.m.Node_count() < start + 4000; ++i) {
    kept.push_back(o.m.Bdd_xor(o.fs[i % 3], o.m.Bdd_and(o.v[i % vars], chain)));
    chain = kept.back();
  }
  EXPECT_EQ(polls, static_cast<long>((o.m.Node_count() - start) / 100));
  o.m.set_interrupt_poll({});
  EXPECT_NO_THROW(o.m.Bdd_xor(chain, o.fs[0]));
}
