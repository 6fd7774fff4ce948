/*
 * Checks the initial state and the step from one concrete valuation to the next. A valuation is a
 * vector indexed by variable position that holds 0, 1 or 2, where 2 stands for no value; the step
 * fills a second vector and returns 1 on success or 0 when a signal stays undecided. Failure
 * messages go through a callback that the fixture collects.
 */
#include <gtest/gtest.h>

#include "circuit_builder.h"

namespace {

TEST(initial_state, CubeAndValuationFollowTheInitialValues) {
  circuit_builder c({{"s0", "n0", 1}, {"s1", "n1", 0}}, {"a"}, {"z"});
  b_automaton& a = c.automaton();
  EXPECT_EQ(a.bdd_etat_init(), c.AND(c.var("s0"), c.NOT(c.var("s1"))));
  std::vector<int> values(c.m().Variables_number(), -1);
  // The result is the number of positions: s0, s1, n0, n1, a and z make 6. Only the two latches
  // get a value, and the -1 marks would betray a position left unwritten.
  EXPECT_EQ(a.etat_init(values.data()), 6);
  EXPECT_EQ(values, (std::vector<int>{1, 0, 2, 2, 2, 2}));
}

// A toggle latch s' = !s with output z = s.a over input a.
class concrete_step : public ::testing::Test {
 protected:
  concrete_step() : c({{"s", "n", 0}}, {"a"}, {"z"}) {
    c.eq("n", c.NOT(c.var("s")));
    c.eq("z", c.AND(c.var("s"), c.var("a")));
    c.automaton().show_message = [this](const std::string& text) { shown.push_back(text); };
  }
  std::vector<int> step(std::vector<int> in, int expected_result) {
    // The -1 fill is no legal value, so a signal the step skips shows up in the comparison.
    std::vector<int> out(in.size(), -1);
    EXPECT_EQ(c.automaton().evaluation_etat_suivant(in.data(), 1, out.data()), expected_result);
    return out;
  }
  circuit_builder c;
  std::vector<std::string> shown;
};

TEST_F(concrete_step, ComputesEverySignalAndMovesTheNextStateIn) {
  // Layout: s 0, n 1, a 2, z 3.
  struct row {
    // In the first row s = 0 gives n = 1, and that 1 is also moved into position 0, the state for
    // the next step; z = 0.a = 0.
    std::vector<int> in, out;
  } rows[] = {{{0, 2, 1, 2}, {1, 1, 1, 0}},
              {{1, 2, 1, 2}, {0, 0, 1, 1}},
              {{1, 2, 0, 2}, {0, 0, 0, 0}},
              {{0, 2, 2, 2}, {1, 1, 2, 0}}};  // z decided by s alone
  for (const row& r : rows) EXPECT_EQ(step(r.in, 1), r.out);
  EXPECT_TRUE(shown.empty());
}

TEST_F(concrete_step, UndecidedOutputFailsWithOneMessage) {
  // With s = 1, z is reduced to a, which has no value, so the step must fail.
  step({1, 2, 2, 2}, 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("ERROR IN EVALUATION: \n\n", 0), 0u) << shown[0];
  EXPECT_NE(shown[0].find(" because the variable z  depends on "), std::string::npos);
  EXPECT_NE(shown[0].find("\n\n and I don't know how to evaluate it!\n"), std::string::npos);

  std::vector<int> in{1, 2, 2, 2}, out(4);
  EXPECT_EQ(c.automaton().evaluation_etat_suivant(in.data(), 0, out.data()), 0);
  EXPECT_EQ(shown.size(), 1u);  // report 0 shows nothing
}

TEST(concrete_step_without_tables, NothingToEvaluateIsNotAnError) {
  circuit_builder c({}, {"a"}, {"z"});
  std::vector<int> in{1, 2}, out(2, -1);
  EXPECT_EQ(c.automaton().evaluation_etat_suivant(in.data(), 1, out.data()), 1);
  // Without equations the valuation passes through unchanged, with a at 1 and z still open.
  EXPECT_EQ(out, in);
}

}  // namespace
