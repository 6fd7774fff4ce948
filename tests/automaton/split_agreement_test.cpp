// The reference split (from the state alone) and the fast split (through the memo) run side
// by side on random circuits: both must give the same cases in the same order, with the same
// conditions, the same literals decided (a set) and the same notes, after the same literals
// decided by the state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "automaton/reference_split.h"
#include "automaton/remembered_split.h"
#include "automaton/symbolic_step_memo.h"
#include "bdd/bdd_cube_walk.h"
#include "circuit_loader.h"
#include "random_circuit.h"

namespace {

std::vector<std::pair<long, int>> as_sorted_pairs(const step_literals& literals) {
  std::vector<std::pair<long, int>> out;
  for (step_literal l : literals) out.push_back(l.as_pair());
  std::sort(out.begin(), out.end());
  return out;
}

// States visited one after the other on one memo, so that later ones meet the values,
// cofactors and scratch the earlier ones left: whole valuations of the latches, and some
// that leave one latch free.
std::vector<bdd> visits(bddpp_manager& m, long latches, std::mt19937& rng) {
  std::vector<bdd> states;
  for (int k = 0; k < 12; ++k) {
    std::vector<std::pair<long, int>> literals;
    const long open = k % 3 == 2 && latches > 0 ? static_cast<long>(rng() % latches) : -1;
    for (long i = 0; i < latches; ++i)
      if (i != open) literals.emplace_back(i, static_cast<int>(rng() % 2));
    states.push_back(Bdd_cube_of_literals(m, literals));
  }
  return states;
}

TEST(split_agreement, ReferenceAndFastSplitsGiveTheSameCases) {
  const std::uint32_t seeds[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987,
                                 1597, 2584, 4181, 6765, 10946, 17711, 28657, 46368, 75025};
  int compared = 0;
  for (std::uint32_t seed : seeds) {
    blif_circuit circuit = check_testing::load_blif_text(reference::random_blif(seed));
    ASSERT_TRUE(circuit.ok()) << seed;
    b_automaton& a = *circuit.automaton;
    bddpp_manager& m = *a.manager_associe();
    symbolic_step_memo memo;
    memo.build(a);
    ASSERT_TRUE(memo.usable) << seed;
    std::vector<std::vector<long>> readers;
    std::mt19937 rng(seed);
    for (const bdd& state : visits(m, a.nb_state_vars(), rng)) {
      state_reduction r = reduce_under_state(a, state);
      const std::vector<split_case> reference = symbolic_split(a, r.open, readers);
      ASSERT_TRUE(write_state(m, memo, &state, nullptr)) << seed;
      take_state(a, memo);
      std::vector<split_case> fast;
      ASSERT_TRUE(remembered_split(a, memo, fast)) << seed;
      ++compared;

      std::sort(r.decided.begin(), r.decided.end());
      EXPECT_EQ(memo.base, r.decided) << seed;
      ASSERT_EQ(fast.size(), reference.size()) << seed;
      for (std::size_t k = 0; k < fast.size(); ++k) {
        EXPECT_EQ(fast[k].cond, reference[k].cond) << seed << " case " << k;
        EXPECT_EQ(as_sorted_pairs(fast[k].decided), as_sorted_pairs(reference[k].decided))
            << seed << " case " << k;
        EXPECT_EQ(fast[k].undecided, reference[k].undecided) << seed << " case " << k;
      }
    }
  }
  EXPECT_EQ(compared, 12 * static_cast<int>(std::size(seeds)));
}

}  // namespace
