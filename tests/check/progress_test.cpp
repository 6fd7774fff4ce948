// The progress hook of a check run: what it reports and when it stays silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "check/checks.h"
#include "circuit_loader.h"

namespace {

// A two-bit counter that counts while `en` is 1; `top` is 1 in state 3.
const char* const counter =
    ".model counter\n.inputs en\n.outputs top\n.latch n0 s0 0\n.latch n1 s1 0\n"
    ".names en s0 n0\n10 1\n01 1\n.names en s0 s1 n1\n110 1\n0-1 1\n-01 1\n"
    ".names s0 s1 top\n11 1\n.end\n";

// The calls are kept in order of arrival, which the tests rely on.
struct progress_run {
  check_result result;
  std::vector<check_progress> calls;
};

// Loads a new circuit for each run. The hook holds a reference to the local run, which is valid
// because the check is called before this function returns.
progress_run run_with_hook(check_kind kind, std::chrono::milliseconds interval) {
  blif_circuit circuit = check_testing::load_blif_text(counter);
  EXPECT_TRUE(circuit.ok());
  progress_run run;
  check_params params;
  params.interval = interval;
  params.on_progress = [&run](const check_progress& p) { run.calls.push_back(p); };
  const std::string rst =
      (std::filesystem::temp_directory_path() / "quorvane_progress_test.rst").string();
  run.result = run_property_check(kind, rst, circuit.automaton.get(), {"top"}, 0, params);
  std::filesystem::remove(rst);
  return run;
}

// The state count may stand still between two calls but must not fall, and the last must exceed
// the first. At least two calls are needed for that to mean anything.
TEST(CheckProgress, ZeroIntervalReportsEveryStepUpToTheTotal) {
  for (check_kind kind :
       {check_kind::always_false, check_kind::exh_exists_true, check_kind::backward_always_false}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const progress_run run = run_with_hook(kind, std::chrono::milliseconds(0));
    ASSERT_GE(run.calls.size(), 2u);
    for (size_t k = 1; k < run.calls.size(); ++k)
      EXPECT_LE(run.calls[k - 1].states, run.calls[k].states);
    EXPECT_LT(run.calls.front().states, run.calls.back().states);
    const bool backward = kind == check_kind::backward_always_false;
    // The result holds its state count as text, so the numbers are compared as strings. For the
    // backward check the last figure must equal the number of passes instead.
    EXPECT_EQ(std::to_string(run.calls.back().states),
              backward ? std::to_string(run.result.passes) : run.result.states);
    // The last call must come when no work is left.
    EXPECT_EQ(run.calls.back().queued, 0);
  }
}

// The counter has only four states, so its check should end before the default interval has
// passed.
TEST(CheckProgress, QuickCheckStaysSilentWithTheDefaultInterval) {
  EXPECT_TRUE(run_with_hook(check_kind::always_false, check_params{}.interval).calls.empty());
}

}  // namespace
