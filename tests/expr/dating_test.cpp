#include <random>
#include <vector>

#include "forest_fixture.h"

namespace {

using dating = forest_fixture;

std::list<long> L(std::initializer_list<long> v) { return std::list<long>(v); }

TEST_F(dating, ChainGetsEarlyAndLateDatesAndBothOrders) {
  declare({"i", "x", "y", "z"});
  eq("x", var("i"));
  eq("y", NOT(var("x")));
  eq("z", AND(var("x"), var("y")));
  EXPECT_EQ(wood.compute_dates(), 4);
  EXPECT_EQ(at("x")->early_date, 1);
  EXPECT_EQ(at("y")->early_date, 2);
  EXPECT_EQ(at("z")->early_date, 3);
  EXPECT_EQ(wood.late_dates[idx("i")], 3);
  EXPECT_EQ(wood.late_dates[idx("x")], 2);
  EXPECT_EQ(wood.late_dates[idx("y")], 1);
  EXPECT_EQ(wood.late_dates[idx("z")], 0);
  EXPECT_EQ(wood.earliest_sort(), L({1, 2, 3}));
  EXPECT_EQ(wood.latest_sort(), L({1, 2, 3}));
  EXPECT_TRUE(wood.loop_detection().empty());

  // Dated already: the stored level comes back and no date moves.
  at("x")->early_date = 7;
  EXPECT_EQ(wood.compute_dates(), 4);
  EXPECT_EQ(at("x")->early_date, 7);
}

TEST_F(dating, ConstantEquationsComeFirstInTheEarliestOrder) {
  declare({"a", "k", "u", "c"});
  eq("u", var("a"));
  eq("c", m.Bdd_one());
  eq("k", NOT(var("u")));
  wood.compute_dates();
  EXPECT_EQ(at("c")->early_date, 0);
  EXPECT_EQ(wood.earliest_sort(), L({idx("c"), idx("u"), idx("k")}));
}

TEST_F(dating, LoopsPushTheDatesPastTheVariableCount) {
  declare({"a", "b"});
  eq("a", var("b"));
  eq("b", var("a"));
  EXPECT_EQ(wood.compute_dates(), 5);
  EXPECT_EQ(wood.loop_detection(), L({0, 1}));
}

TEST_F(dating, ForestWithoutEquationsStaysUndated) {
  declare({"a", "b"});
  EXPECT_EQ(wood.compute_dates(), 0);
  EXPECT_TRUE(wood.loop_detection().empty());
  EXPECT_TRUE(wood.earliest_sort().empty());
}

// A ring of many signals drives the propagations twice around the ring; the walk must not
// depend on the depth of the call stack.
TEST_F(dating, LongRingIsDetectedWithoutDeepRecursion) {
  constexpr int ring = 20000;  // deep enough to overflow a recursive walk under sanitizers
  std::vector<std::string> names;
  for (int k = 0; k < ring; ++k) {
    names.push_back("s" + std::to_string(k));
    wood.New_var_last(names.back());
  }
  for (int k = 0; k < ring; ++k) eq(names[k], var(names[(k + 1) % ring]));
  EXPECT_GT(wood.compute_dates(), 2L * ring);
  EXPECT_EQ(wood.loop_detection().size(), static_cast<std::size_t>(ring));
}

// The one-pass dating and the propagations agree on every date, on nb_level and on the loop
// found, over random forests: acyclic ones (reads only of earlier signals, in shuffled index
// order) and ones where some signal reads a later one.
TEST_F(dating, OnePassGivesTheDatesOfThePropagations) {
  constexpr int signals = 40;
  std::vector<std::string> names;
  for (int k = 0; k < signals; ++k) {
    names.push_back("v" + std::to_string(k));
    wood.New_var_last(names.back());
  }
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    const bool loops = seed % 3 == 0;
    std::vector<int> place(signals);  // position of each signal in the acyclic order
    for (int k = 0; k < signals; ++k) place[k] = k;
    std::shuffle(place.begin(), place.end(), random);
    Bddexpressionwood forest(&m);
    for (int k = 0; k < signals; ++k) {
      if (random() % 4 == 0) continue;  // an input
      bdd f = m.Bdd_zero();
      const int reads = static_cast<int>(random() % 4);
      for (int r = 0; r < reads; ++r) {
        const int other = static_cast<int>(random() % signals);
        if (!loops && place[other] >= place[k]) continue;
        f = r % 2 == 0 ? OR(f, var(names[other])) : AND(f, NOT(var(names[other])));
      }
      forest.define(names[k], var(names[k]), f, 0, 0);
    }
    Bddexpressionwood propagated(&forest);
    forest.reset_dates();
    propagated.reset_dates();
    EXPECT_EQ(forest.compute_dates(), propagated.propagate_dates()) << seed;
    for (int k = 0; k < signals; ++k) {
      const Bddexpression* e = forest.equation(k);
      if (e != nullptr) {
        EXPECT_EQ(e->early_date, propagated.equation(k)->early_date) << seed;
      }
      EXPECT_EQ(forest.late_dates[k], propagated.late_dates[k]) << seed << " " << k;
    }
    EXPECT_EQ(forest.loop_detection(), propagated.loop_detection()) << seed;
  }
}

}  // namespace
