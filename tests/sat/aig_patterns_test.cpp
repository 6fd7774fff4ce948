// The 64-pattern simulation gives in each bit what the one-pattern simulation gives for that
// pattern: six inputs make 64 rows, one per bit, over a random graph with every kind of
// negated fanin.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "sat/aig.h"

namespace {

using sat::aig_lit;

TEST(aig_patterns, every_bit_is_the_one_pattern_simulation_of_its_row) {
  sat::aig g;
  std::vector<aig_lit> pool;
  for (int i = 0; i < 6; ++i) pool.push_back(g.new_input());
  std::mt19937 random(7);
  for (int n = 0; n < 300; ++n) {
    const aig_lit a = pool[random() % pool.size()], b = pool[random() % pool.size()];
    const unsigned negate = random();
    pool.push_back(g.and_of(negate & 1 ? sat::aig_not(a) : a, negate & 2 ? sat::aig_not(b) : b));
  }
  std::vector<std::uint64_t> lanes(g.node_count(), 0);
  auto input = [&](int i) { return sat::aig_node(pool[static_cast<std::size_t>(i)]); };
  for (int bit = 0; bit < 64; ++bit)
    for (int i = 0; i < 6; ++i)
      if ((bit >> i) & 1) lanes[input(i)] |= std::uint64_t{1} << bit;
  g.simulate(lanes);
  std::vector<std::uint8_t> values;
  for (int bit = 0; bit < 64; ++bit) {
    values.assign(g.node_count(), 0);
    for (int i = 0; i < 6; ++i) values[input(i)] = (bit >> i) & 1;
    g.simulate(values);
    for (aig_lit l : pool)
      ASSERT_EQ((sat::aig::lanes_of(l, lanes) >> bit) & 1, sat::aig::value_of(l, values) ? 1u : 0u)
          << "row " << bit << ", literal " << l;
  }
}

}  // namespace
