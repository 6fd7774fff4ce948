// Ternary lifting must only drop latches that cannot matter: on random graphs, every state of
// the lifted cube, with the same inputs, keeps every watched literal true.
#include <gtest/gtest.h>

#include <random>

#include "sat/ternary_lift.h"

namespace {

TEST(ternary_lift, every_state_of_the_cube_keeps_the_watched_literals) {
  // The fixed seed makes a failing round come back on the next run.
  std::mt19937 rng(7);
  long dropped = 0;
  for (int round = 0; round < 300; ++round) {
    sat::circuit_aig c;
    const int latches = 6;
    for (int k = 0; k < latches; ++k) c.latch.push_back(c.graph.new_input());
    for (int k = 0; k < 2; ++k) c.inputs.push_back(c.graph.new_input());
    // Latches and inputs come first and each new gate is appended, so later gates can read earlier
    // ones and the graph grows deep without a cycle.
    std::vector<sat::aig_lit> pool(c.latch);
    pool.insert(pool.end(), c.inputs.begin(), c.inputs.end());
    for (int n = 0; n < 25; ++n) {
      const sat::aig_lit a = sat::aig_not_if(pool[rng() % pool.size()], rng() % 2);
      const sat::aig_lit b = sat::aig_not_if(pool[rng() % pool.size()], rng() % 2);
      pool.push_back(c.graph.and_of(a, b));
    }
    std::vector<int> state;
    sat::step_values values;
    std::vector<std::uint8_t> node(c.graph.node_count(), 0);
    for (int k = 0; k < latches; ++k) {
      const bool on = rng() % 2;
      // Latch k is written as k + 1 because 0 has no sign: latch 0 at 0 is -1, latch 2 at 1 is 3.
      state.push_back(on ? k + 1 : -(k + 1));
      node[sat::aig_node(c.latch[static_cast<std::size_t>(k)])] = on;
    }
    for (sat::aig_lit in : c.inputs) {
      values.inputs.push_back(static_cast<std::int8_t>(rng() % 2));
      node[sat::aig_node(in)] = static_cast<std::uint8_t>(values.inputs.back());
    }
    c.graph.simulate(node);
    // Watch one to three signals, each with the polarity that is true now.
    std::vector<sat::aig_lit> watched;
    // The bound is drawn anew on each pass, yet w = 0 always enters and w = 3 never does.
    for (unsigned w = 0; w < 1 + rng() % 3; ++w) {
      // The pool holds 6 + 2 + 25 = 33 literals, so the last ten are all results of and_of.
      const sat::aig_lit a = pool[pool.size() - 1 - rng() % 10];
      watched.push_back(sat::aig_not_if(a, !sat::aig::value_of(a, node)));
    }
    sat::ternary_lifter lifter(c);
    const sat::cube lifted = lifter.lift(state, values, watched);
    dropped += latches - static_cast<long>(lifted.size());
    // Lifting may remove literals from the state but not add or flip one.
    for (int l : lifted) ASSERT_NE(std::find(state.begin(), state.end(), l), state.end());
    // All 64 latch states are tried; the input entries of node stay as set above.
    for (unsigned s = 0; s < (1u << latches); ++s) {
      bool in_cube = true;
      for (int k = 0; k < latches; ++k) {
        const bool on = (s >> k) & 1u;
        node[sat::aig_node(c.latch[static_cast<std::size_t>(k)])] = on;
        // A state is outside the cube as soon as one latch has the value opposite to its literal;
        // dropped latches are not compared.
        for (int l : lifted)
          if (l == (on ? -(k + 1) : k + 1)) in_cube = false;
      }
      if (!in_cube) continue;
      c.graph.simulate(node);
      for (sat::aig_lit a : watched)
        ASSERT_TRUE(sat::aig::value_of(a, node)) << "round " << round << " state " << s;
    }
  }
  // Out of 300 * 6 = 1800 latches, more than one per round must go on average, or a lifter that
  // returns the state unchanged would pass.
  EXPECT_GT(dropped, 300);  // the lifting does drop latches
}

}  // namespace
