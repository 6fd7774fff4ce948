// Every check on every output of several hundred random circuits must give the
// verdict of the explicit-state reference, and every reported path must replay.
#include <gtest/gtest.h>

#include <string>

#include "differential.h"
#include "random_circuit.h"

namespace {

constexpr std::uint32_t suite_seeds = 300;  // the longer run is scripts/differential.sh

TEST(differential, random_circuits_agree_with_the_reference) {
  long checks = 0, paths = 0;
  for (std::uint32_t seed = 1; seed <= suite_seeds; ++seed) {
    const std::string blif = reference::random_blif(seed);
    check_testing::differential_outcome o =
        check_testing::differential_run(blif, ::testing::TempDir(), "seed" + std::to_string(seed));
    checks += o.checks_run;
    paths += o.paths_replayed;
    for (const std::string& d : o.disagreements) ADD_FAILURE() << d << "\n" << blif;
    if (!o.disagreements.empty()) break;
  }
  EXPECT_GT(checks, static_cast<long>(suite_seeds) * 5);
  EXPECT_GT(paths, 0);
}

// The same on the circuits that have latches starting either way or constraints.
TEST(differential, circuits_with_open_initial_values_and_constraints_agree) {
  long checks = 0, paths = 0, featured = 0;
  for (std::uint32_t seed = 1; seed <= suite_seeds; ++seed) {
    const reference::featured_circuit c = reference::random_featured_circuit(seed);
    if (c.any_start.empty() && c.constraints.empty()) continue;
    ++featured;
    check_testing::differential_outcome o = check_testing::differential_run(
        c.blif, ::testing::TempDir(), "featured" + std::to_string(seed), c.any_start,
        c.constraints);
    checks += o.checks_run;
    paths += o.paths_replayed;
    std::string features;
    for (const std::string& l : c.any_start) features += "# starts either way: " + l + "\n";
    for (const std::string& n : c.constraints) features += "# constraint: " + n + "\n";
    for (const std::string& d : o.disagreements) ADD_FAILURE() << d << "\n" << c.blif << features;
    if (!o.disagreements.empty()) break;
  }
  EXPECT_GT(featured, static_cast<long>(suite_seeds) / 3);
  EXPECT_GT(paths, 0);
}

// Outputs that no table defines but a table reads, which the random circuits never make:
// the output itself has no value, and no report shows one for it on any path.
TEST(differential, outputs_that_no_table_defines_but_a_table_reads_agree) {
  const char* const circuits[] = {
      ".model m\n.inputs a\n.outputs u y\n.names u a y\n11 1\n.end\n",
      ".model m\n.inputs a\n.outputs u y\n.latch n s 0\n.names u a n\n11 1\n.names s u y\n10 1\n"
      ".end\n",
  };
  int label = 0;
  for (const char* blif : circuits) {
    const check_testing::differential_outcome o = check_testing::differential_run(
        blif, ::testing::TempDir(), "undefined_read" + std::to_string(++label));
    EXPECT_EQ(o.checks_run, 14) << blif;
    EXPECT_GT(o.paths_replayed, 0) << blif;
    for (const std::string& d : o.disagreements) ADD_FAILURE() << d << "\n" << blif;
  }
}

}  // namespace
