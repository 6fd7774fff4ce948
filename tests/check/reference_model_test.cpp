// The reference must itself be right before it can judge the checks.
#include <gtest/gtest.h>

#include "random_circuit.h"
#include "reference_model.h"

namespace {

// Uses EXPECT_TRUE because ASSERT_TRUE needs a function returning void. The machine is returned as
// a temporary and built directly in the caller's object, so its table pointers keep referring to
// its own circuit.
reference::machine machine_of(const std::string& text) {
  reference::circuit c;
  std::string error;
  EXPECT_TRUE(reference::parse_blif(text, c, error)) << error;
  return reference::machine(c);
}

// The four flags are not two pairs of opposites: an output without a value makes all of them
// false.
struct verdict_case {
  const char* name;
  const char* blif;
  const char* output;
  bool always_true, always_false, exists_true, exists_false;
};

// The replay test below picks delayed_witness by its index, 6, so a case inserted before it would
// shift that choice.
const verdict_case verdict_cases[] = {
    {"output_of_input", ".model m\n.inputs a\n.outputs z\n.names a z\n1 1\n.end\n", "z", false,
     false, true, true},
    {"off_set_table", ".model m\n.inputs a b\n.outputs z\n.names a b z\n11 0\n.end\n", "z", false,
     false, true, true},
    {"empty_table_is_zero", ".model m\n.inputs a\n.outputs z\n.names a z\n.end\n", "z", false, true,
     false, true},
    {"constant_one", ".model m\n.outputs z\n.names z\n1\n.end\n", "z", true, false, true, false},
    {"undefined_output", ".model m\n.inputs a\n.outputs y z\n.names a y\n1 1\n.end\n", "z", false,
     false, false, false},
    {"free_signal", ".model m\n.outputs z\n.names f z\n1 1\n.end\n", "z", false, false, true, true},
    // One latch s (initial 0) that follows a; z = s.!a is 1 after a = 1 then a = 0.
    {"delayed_witness",
     ".model m\n.inputs a\n.outputs z\n.latch n s 0\n.names a n\n1 1\n.names s a z\n10 1\n.end\n",
     "z", false, false, true, true},
    // t = a and z = t.!a: z is never 1.
    {"contradiction", ".model m\n.inputs a\n.outputs z\n.names a t\n1 1\n.names t a z\n10 1\n.end\n",
     "z", false, true, false, true},
    // A 2-bit counter with enable: z is 1 only in state 3.
    {"counter",
     ".model m\n.inputs e\n.outputs z\n.latch n0 s0 0\n.latch n1 s1 0\n"
     ".names s0 e n0\n10 1\n01 1\n.names s0 e c\n11 1\n.names s1 c n1\n10 1\n01 1\n"
     ".names s0 s1 z\n11 1\n.end\n",
     "z", false, false, true, true},
    // The latch never leaves 0, so its output stays 0.
    {"unreachable_state",
     ".model m\n.inputs a\n.outputs z\n.latch n s 0\n.names s a n\n11 1\n.names s z\n1 1\n.end\n", "z",
     false, true, false, true},
};

class reference_verdicts : public ::testing::TestWithParam<verdict_case> {};

TEST_P(reference_verdicts, match_the_hand_worked_answer) {
  const verdict_case& c = GetParam();
  // The constructor has already explored the circuit, and the summary is returned by value, so the
  // temporary machine may go at the end of this line.
  reference::output_summary s = machine_of(c.blif).summary(c.output);
  EXPECT_EQ(s.always_true(), c.always_true);
  EXPECT_EQ(s.always_false(), c.always_false);
  EXPECT_EQ(s.exists_true(), c.exists_true);
  EXPECT_EQ(s.exists_false(), c.exists_false);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(circuits, reference_verdicts, ::testing::ValuesIn(verdict_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// With z = s.!a and s starting at 0, a = 1 gives z = 0 and sets s, then a = 0 gives z = 1, so the
// first path holds. The second claims z = 1 at once for a = 0, but s is still 0 there.
TEST(reference_replay, accepts_a_true_path_and_rejects_a_false_one) {
  reference::machine m = machine_of(verdict_cases[6].blif);
  auto paths = reference::read_paths(
      "PATH: 1\n- a  ---> not z ::\n- not a  ---> z ::\n\n-----\n"
      "PATH: 2\n- not a  ---> z ::\n\n-----\n");
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(reference::replay(m, paths[0], true, "z", {1}), "");
  EXPECT_NE(reference::replay(m, paths[1], true, "z", {1}), "");
}

TEST(random_circuits, are_deterministic_and_readable) {
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    std::string text = reference::random_blif(seed);
    ASSERT_EQ(text, reference::random_blif(seed));
    reference::circuit c;
    std::string error;
    ASSERT_TRUE(reference::parse_blif(text, c, error)) << seed << ": " << error << "\n" << text;
    // The set holds at least the initial state; the point is that building the machine runs the
    // full enumeration for every seed.
    EXPECT_FALSE(reference::machine(c).reachable().empty());
  }
}

}  // namespace
