// The values of one group of signals in one step of a run.
#include <gtest/gtest.h>

#include "automaton/trace_values.h"
#include "bdd/bdd_literals.h"

namespace {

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
