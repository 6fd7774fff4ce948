// The check that stands between a proof and the verdict "holds": a fresh
// solver must find the invariant true initially, kept by every transition and
// free of target transitions. Each wrong invariant below must be caught.
#include <gtest/gtest.h>

#include <string>

#include "circuit_loader.h"
#include "netlist/sequential_netlist.h"
#include "sat/circuit_aig.h"
#include "sat/ic3.h"
#include "swap_pair.h"

namespace {

using sat_fixtures::swap_pair;

TEST(sat_proof_check, catches_every_wrong_invariant) {
  blif_circuit loaded = check_testing::load_blif_text(swap_pair);
  ASSERT_TRUE(loaded.ok());
  const sequential_netlist netlist(*loaded.automaton);
  const sat::circuit_aig c = sat::build_circuit_aig(netlist);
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
      {{a1b1, a0b0, a1b0}, "an initial state breaks a clause of the invariant"},
      {{a1b1, a0b0, a0b1}, "a transition leaves the invariant"},
  };
  for (const auto& row : cases)
    EXPECT_EQ(sat::check_invariant(c, row.invariant, target, run_control{}), row.fault)
        << row.invariant.size() << " clauses";
}

}  // namespace
