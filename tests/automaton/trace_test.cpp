// Runs built from inputs alone, and from inputs and the values of the signals
// no table defines, which every engine treats as free in each step.
#include <gtest/gtest.h>

#include "automaton/trace.h"
#include "circuit_builder.h"

namespace {

// Latch s takes the undefined latch input n; z = a AND f with f a local no
// table defines; y and g are outputs without a table, and g is read by w.
class free_signals : public ::testing::Test {
 protected:
  free_signals() : c({{"s", "n", 0}}, {"a"}, {"g", "w", "y", "z"}, {"f"}) {
    c.eq("z", c.AND(c.var("a"), c.var("f")));
    c.eq("w", c.var("g"));
  }
  circuit_builder c;
};

TEST_F(free_signals, AreTheUndefinedLatchInputsOutputsAndLocals) {
  // Layout: s 0, n 1, a 2, g 3, w 4, y 5, z 6, f 7.
  EXPECT_EQ(free_signal_indices(c.automaton()), (std::vector<long>{1, 3, 5, 7}));
}

TEST_F(free_signals, GiveValuesWhenTheRunFixesThem) {
  circuit_trace t;
  t.steps.resize(2);
  t.steps[0].inputs = {1};
  t.steps[0].free = {1, 1, 0, 1};  // n, g, y, f
  t.steps[1].inputs = {1};
  complete_trace(c.automaton(), t);
  // Outputs g, w, y, z: the outputs without a table have no value even when
  // given one; w reads g's free value.
  EXPECT_EQ(t.steps[0].outputs, (std::vector<std::int8_t>{2, 1, 2, 1}));
  EXPECT_EQ(t.steps[1].state, (std::vector<std::int8_t>{1}));  // from the free latch input
  EXPECT_EQ(t.steps[1].outputs, (std::vector<std::int8_t>{2, 2, 2, 2}));  // nothing fixed
  EXPECT_EQ(replay_trace(c.automaton(), t), "");

  circuit_trace changed = t;
  changed.steps[0].free[3] = 0;  // f = 0 makes z 0: the recorded outputs no longer match
  EXPECT_NE(replay_trace(c.automaton(), changed), "");
  changed.steps[0].free = {1, 1};
  EXPECT_EQ(replay_trace(c.automaton(), changed), "step 1: wrong number of free signals");
}

// Groups short enough to stay inside the values and groups on the heap behave alike:
// built value by value, copied, moved, resized and compared with the vector they stand for.
TEST(trace_values, ShortAndLongGroupsActAsTheirVectors) {
  for (std::size_t length : {0u, 1u, 16u, 17u, 40u}) {
    std::vector<std::int8_t> expected;
    trace_values values;
    for (std::size_t k = 0; k < length; ++k) {
      expected.push_back(static_cast<std::int8_t>(k % 3));
      values.push_back(static_cast<std::int8_t>(k % 3));
    }
    EXPECT_EQ(values, expected) << length;
    EXPECT_EQ(std::vector<std::int8_t>(values), expected) << length;
    trace_values copy = values;
    trace_values moved = std::move(copy);
    EXPECT_EQ(moved, values) << length;
    EXPECT_TRUE(copy.empty()) << length;
    copy = moved;  // into a moved-from group
    EXPECT_EQ(copy, expected) << length;
    moved.resize(length + 20, literal_free);
    expected.resize(length + 20, literal_free);
    EXPECT_EQ(moved, expected) << length;
    EXPECT_NE(moved, values) << length;
    moved.assign(3, 1);
    EXPECT_EQ(moved, (std::vector<std::int8_t>{1, 1, 1})) << length;
  }
}

}  // namespace
