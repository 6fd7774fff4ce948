// The check that stands between a proof and the verdict "holds": a fresh
// solver must find the invariant true initially, kept by every transition and
// free of target transitions. Each wrong invariant below must be caught.
#include <gtest/gtest.h>

#include <string>

#include "circuit_loader.h"
#include "sat/circuit_aig.h"
#include "sat/pdr.h"

namespace {

// Latches a (initially 1) and b (initially 0) swap their values when go is 1;
// `both` (a == b) is never 1.
const char* const swap_pair = R"(.model swap
.inputs go
.outputs both
.latch na a 1
.latch nb b 0
.names go a b na
1-1 1
01- 1
.names go a b nb
11- 1
0-1 1
.names a b both
11 1
00 1
.end
)";

TEST(sat_proof_check, catches_every_wrong_invariant) {
  blif_circuit loaded = check_testing::load_blif_text(swap_pair);
  ASSERT_TRUE(loaded.ok());
  const sat::circuit_aig c = sat::build_circuit_aig(*loaded.automaton);
  const sat::aig_lit target = c.target(0, property_kind::always_false);
  // Cubes over latch 1 (a) and latch 2 (b): +k is the latch at 1, -k at 0.
  const sat::cube a1b1 = {1, 2}, a0b0 = {-1, -2}, a1b0 = {1, -2}, a0b1 = {-1, 2};
  struct {
    std::vector<sat::cube> invariant;
    std::string fault;  // empty: a true proof
  } cases[] = {
      {{a1b1, a0b0}, ""},
      {{}, "the invariant admits a target transition"},
      {{a1b1}, "the invariant admits a target transition"},
      {{a1b1, a0b0, a1b0}, "the initial state breaks a clause of the invariant"},
      {{a1b1, a0b0, a0b1}, "a transition leaves the invariant"},
  };
  for (const auto& row : cases)
    EXPECT_EQ(sat::check_invariant(c, row.invariant, target, run_control{}), row.fault)
        << row.invariant.size() << " clauses";
}

}  // namespace
