// Multiplexers with a constant or the condition itself on one side fold into one AND (the
// graph of a circuit read gate by gate keeps its size); every multiplexer keeps its function.
#include <gtest/gtest.h>

#include <vector>

#include "sat/aig.h"

namespace {

using sat::aig_lit;

TEST(aig_mux, every_operand_pair_keeps_its_function_and_the_special_ones_fold) {
  sat::aig g;
  const aig_lit x = g.new_input(), y = g.new_input(), z = g.new_input();
  const aig_lit operands[] = {sat::aig_false, sat::aig_true, x, sat::aig_not(x), y,
                              sat::aig_not(y), z};
  for (aig_lit c : {x, sat::aig_not(x)})
    for (aig_lit t : operands)
      for (aig_lit e : operands) {
        const std::size_t before = g.node_count();
        const aig_lit m = g.mux(c, t, e);
        const bool folds = sat::aig_node(t) == 0 || sat::aig_node(e) == 0 ||
                           sat::aig_node(t) == sat::aig_node(c) ||
                           sat::aig_node(e) == sat::aig_node(c);
        if (folds) {
          EXPECT_LE(g.node_count(), before + 1) << c << ' ' << t << ' ' << e;
        }
        std::vector<std::uint8_t> values;
        for (int row = 0; row < 8; ++row) {
          values.assign(g.node_count(), 0);
          values[sat::aig_node(x)] = row & 1;
          values[sat::aig_node(y)] = (row >> 1) & 1;
          values[sat::aig_node(z)] = (row >> 2) & 1;
          g.simulate(values);
          const bool expected = sat::aig::value_of(c, values) ? sat::aig::value_of(t, values)
                                                               : sat::aig::value_of(e, values);
          EXPECT_EQ(sat::aig::value_of(m, values), expected) << c << ' ' << t << ' ' << e;
        }
      }
}

}  // namespace
