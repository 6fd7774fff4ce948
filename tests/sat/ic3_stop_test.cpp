// A proof engine stopped by its time limit keeps answering the next targets of the same
// circuit from the frames it has: every proof it then gives must still be an inductive
// invariant. A stop in the middle of moving lemmas up a frame once lost lemmas whose
// clauses the frames' solvers kept, and later proofs on s13207 failed their check.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "circuit_loader.h"
#include "netlist/sequential_netlist.h"
#include "sat/circuit_aig.h"
#include "sat/ic3.h"

namespace {

const std::string s13207 = std::string(QUORVANE_LARGE_ISCAS_DIR) + "/s13207.blif";

int output_named(const b_automaton& a, const std::string& name) {
  for (int k = 0; k < a.nb_outputs(); ++k)
    if (a.nom_output(k) == name) return k;
  return -1;
}

TEST(ic3_stop, proofs_after_a_stop_are_inductive) {
  if (!std::filesystem::exists(s13207)) GTEST_SKIP() << "no " << s13207;
  blif_circuit loaded = check_testing::load_blif_text(check_testing::read_file(s13207));
  ASSERT_TRUE(loaded.ok());
  const sequential_netlist netlist(*loaded.automaton);
  const sat::circuit_aig c = sat::build_circuit_aig(netlist);
  // g4267 runs out of time; the outputs after it are asked of the frames it leaves.
  for (const double seconds : {0.5, 2.0}) {
    run_control control;
    sat::ic3 engine(c, control);
    for (const char* name : {"g4267", "g4316", "g4370", "g4371"}) {
      const int output = output_named(*loaded.automaton, name);
      ASSERT_GE(output, 0) << name;
      const sat::aig_lit target = c.target(output, property_kind::always_false);
      control.deadline = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(seconds));
      const sat::ic3::answer answer = engine.reach(target);
      if (answer.outcome == sat::search_outcome::none) {
        EXPECT_EQ(sat::check_invariant(c, answer.invariant, target, run_control{}), "")
            << name << " after stops at " << seconds << " s";
      }
    }
  }
}

}  // namespace
