// Variable order: creation at a chosen level, sifting, forced orders, automatic
// reordering, and exact counts past 2^64.
#include <string>
#include <vector>

#include "bdd_fixture.h"

using bdd_detail::internals;

namespace {

// x1.y1 + x2.y2 + ... with every x above every y: exponential in n; linear
// once each y sits under its x.
bdd pairs_function(bddpp_manager& m, int n, std::vector<bdd>& vars) {
  for (int i = 0; i < n; ++i) vars.push_back(m.New_var_last("x" + std::to_string(i)));
  for (int i = 0; i < n; ++i) vars.push_back(m.New_var_last("y" + std::to_string(i)));
  bdd f = m.Bdd_zero();
  for (int i = 0; i < n; ++i) f = m.Bdd_or(f, m.Bdd_and(vars[i], vars[n + i]));
  return f;
}

}  // namespace

TEST(BddOrderTest, NewVariableAtIndexShiftsTheLevelsBelow) {
  bddpp_manager m;
  const bdd a = m.New_var_last("a");
  const bdd b = m.New_var_last("b");
  const bdd f = m.Bdd_and(a, m.Bdd_not(b));
  const bdd c = m.New_var_at_index("c", 1);
  const bdd d = m.New_var_at_index("d", 0);
  const bdd e = m.New_var_at_index("e", 99);  // past the end: last
  EXPECT_EQ(m.New_var_at_index("a", 3), a);   // a known name stays where it is
  const std::vector<std::string> order = {"d", "a", "c", "b", "e"};
  for (long i = 0; i < 5; ++i) EXPECT_EQ(m.Name_var_by_index(i), order[i]) << i;
  EXPECT_EQ(m.Bdd_if_index(c), 2);
  // Old nodes keep their functions; new ones mix in.
  EXPECT_EQ(m.Bdd_and(f, m.Bdd_and(c, m.Bdd_and(d, e))),
            m.Bdd_and(m.Bdd_and(d, a), m.Bdd_and(c, m.Bdd_and(m.Bdd_not(b), e))));
  EXPECT_EQ(m.Print_sop_to_String_pref_suff("+", ".", "!", "", m.Bdd_and(f, c), "", "", 0),
            "a.c.!b");
  EXPECT_TRUE(m.Bdd_check_invariants());
}

TEST(BddOrderTest, SiftingShrinksAndKeepsFunctionsAndHandles) {
  bddpp_manager m;
  std::vector<bdd> v;
  const bdd f = pairs_function(m, 6, v);
  const bdd g = m.Bdd_xor(v[0], v[11]);
  const bdd f_node_before = f;
  const std::size_t before = m.Engine_stats().live_nodes;
  m.Bdd_reorder();
  EXPECT_TRUE(m.Bdd_check_invariants());
  EXPECT_LT(m.Engine_stats().live_nodes, before / 2);
  EXPECT_EQ(m.Bdd_reorder_count(), 1);
  // The same handles denote the same functions, and rebuilding finds them.
  std::vector<bdd> fresh;
  bdd again = m.Bdd_zero();
  for (int i = 0; i < 6; ++i) again = m.Bdd_or(again, m.Bdd_and(v[i], v[6 + i]));
  EXPECT_EQ(again, f);
  EXPECT_EQ(f, f_node_before);
  EXPECT_EQ(m.Bdd_xor(v[0], v[11]), g);
  // Text follows the new order: each y now sits next to its x.
  const bdd pair = m.Bdd_and(v[6], v[0]);
  const std::string text = m.Print_sop_to_String_pref_suff("+", ".", "!", "", pair, "", "", 0);
  EXPECT_TRUE(text == "x0.y0" || text == "y0.x0") << text;
  EXPECT_EQ(text, m.Bdd_if_index(v[0]) < m.Bdd_if_index(v[6]) ? "x0.y0" : "y0.x0");
}

TEST(BddOrderTest, SetOrderRefusesWhatIsNotAPermutation) {
  bddpp_manager m;
  std::vector<bdd> v;
  const bdd f = pairs_function(m, 2, v);
  const std::vector<std::vector<long>> refused = {{0, 1, 2}, {0, 1, 2, 2}, {0, 1, 2, 4}, {-1, 0, 1, 2}};
  for (const auto& order : refused) EXPECT_FALSE(m.Bdd_set_order(order));
  EXPECT_EQ(internals::id_of_index(m),
            (std::vector<long>{0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(m.Bdd_set_order({3, 1, 2, 0}));
  EXPECT_EQ(m.Bdd_if_index(v[3]), 0);
  EXPECT_EQ(m.Bdd_or(m.Bdd_and(v[0], v[2]), m.Bdd_and(v[1], v[3])), f);
  EXPECT_TRUE(m.Bdd_check_invariants());
}

TEST(BddOrderTest, AutomaticReorderingRunsOnlyWhenAskedFor) {
  for (bool on : {false, true}) {
    bddpp_manager m;
    m.Bdd_set_auto_reorder(on, 1000);
    EXPECT_EQ(m.Bdd_auto_reorder(), on);
    std::vector<bdd> v;
    const bdd f = pairs_function(m, 9, v);  // about 2^10 nodes in this order
    bdd g = m.Bdd_and(f, v[0]);  // an operation after the growth
    EXPECT_EQ(m.Bdd_reorder_count() > 0, on);
    EXPECT_EQ(m.Bdd_and(f, v[0]), g);
    EXPECT_TRUE(m.Bdd_check_invariants());
  }
}

TEST(BddOrderTest, CountsPastTwoToTheSixtyFour) {
  bddpp_manager m;
  bdd all = m.Bdd_one();
  for (int i = 0; i < 70; ++i) all = m.Bdd_and(all, m.New_var_last("v" + std::to_string(i)));
  const bdd v0 = m.Bdd_var_by_id(0);
  struct row {
    bdd f;
    const char* count;
  };
  const std::vector<row> rows = {
      {m.Bdd_one(), "1180591620717411303424"},   // 2^70
      {m.Bdd_zero(), "0"},
      {m.Bdd_not(v0), "590295810358705651712"},  // 2^69
      {m.Bdd_not(all), "1180591620717411303423"},
  };
  for (const row& r : rows) {
    const bdd_count c = m.Bdd_sat_count(r.f, all);
    EXPECT_EQ(c.to_string(), r.count);
    EXPECT_DOUBLE_EQ(c.to_double(), std::stod(r.count));
  }
  // Over a smaller set, the other variables are quantified first.
  EXPECT_EQ(m.Bdd_sat_count(m.Bdd_and(v0, m.Bdd_var_by_id(5)), m.Bdd_var_by_id(5)).to_string(), "1");
  EXPECT_EQ(m.Bdd_sat_count(v0, m.Bdd_one()).to_string(), "1");
  EXPECT_EQ(m.Bdd_sat_count(m.Bdd_zero(), m.Bdd_one()).to_string(), "0");
}

TEST(BddOrderTest, SiftingLongChainsMakesSwapsInProportionToTheirSize) {
  // A cube over many inputs beside the pairs function: no move changes the
  // cube's size, so sifting it fully would take about 2n^2 swaps.
  for (const int chain : {400, 1600}) {
    SCOPED_TRACE("chain of " + std::to_string(chain));
    bddpp_manager m;
    std::vector<bdd> v;
    const bdd pairs = pairs_function(m, 8, v);
    std::vector<bdd> inputs;
    for (int i = 0; i < chain; ++i) inputs.push_back(m.New_var_last("in" + std::to_string(i)));
    bdd cube = m.Bdd_one();
    for (int i = chain - 1; i >= 0; --i)
      cube = m.Bdd_and(cube, i % 3 ? inputs[i] : m.Bdd_not(inputs[i]));
    m.Bdd_gc();
    const std::size_t nodes = m.Node_count();
    const long vars = m.Variables_number();
    m.Bdd_reorder();
    EXPECT_TRUE(m.Bdd_check_invariants());
    // 20 swaps per node and variable, and at most the way back of the last variable moved.
    EXPECT_LE(m.Engine_stats().level_swaps, 20 * (nodes + vars) + 2 * vars);
    // The biggest levels come first: the pairs still fall to linear size.
    EXPECT_LT(m.Node_count(), nodes - 400);
    std::vector<int> values(vars, 0);
    for (int i = 0; i < chain; ++i) values[m.Bdd_if_index(inputs[i])] = i % 3 ? 1 : 0;
    EXPECT_EQ(m.Bdd_eval_for_literal(cube, values.data()), 1);
    values[m.Bdd_if_index(inputs[chain / 2])] ^= 1;
    EXPECT_EQ(m.Bdd_eval_for_literal(cube, values.data()), 0);
    bdd again = m.Bdd_zero();
    for (int i = 0; i < 8; ++i) again = m.Bdd_or(again, m.Bdd_and(v[i], v[8 + i]));
    EXPECT_EQ(again, pairs);
  }
}
