// The differential test of the checks: every check on every output of a
// random circuit against the explicit-state reference, with every PATH block
// of the forward (and exhaustive) reports replayed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace check_testing {

struct differential_outcome {
  long checks_run = 0;
  long paths_replayed = 0;
  bool exhaustive_skipped = false;  // too many paths without repeated states
  std::vector<std::string> disagreements;
};

// Bound on the path extensions of the exhaustive checks for one circuit; the
// exhaustive checks are skipped above it (their work grows with the paths).
constexpr long exhaustive_path_cap = 400;

// Runs all seven checks on every output of the circuit of `blif`, writing the
// result files into `work_dir`. The latches named in `any_start` may start with
// either value, and the signals named in `constraints` are invariant constraints.
differential_outcome differential_run(const std::string& blif, const std::string& work_dir,
                                      const std::string& label,
                                      const std::vector<std::string>& any_start = {},
                                      const std::vector<std::string>& constraints = {});

}  // namespace check_testing
