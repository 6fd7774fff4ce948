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

}  // namespace
