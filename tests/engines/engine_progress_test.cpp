// The counts every engine leaves in run_progress for a window to show while it runs: at
// the end of a run they match what its result says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/engine_dispatch.h"
#include "app/engine_registry.h"
#include "circuit_loader.h"

namespace {

// A two-bit counter that counts while `en` is 1; `top` is 1 in state 3 only, three clocks
// from the start.
const char* const counter =
    ".model counter\n.inputs en\n.outputs top\n.latch n0 s0 0\n.latch n1 s1 0\n"
    ".names en s0 n0\n10 1\n01 1\n.names en s0 s1 n1\n110 1\n0-1 1\n-01 1\n"
    ".names s0 s1 top\n11 1\n.end\n";

struct progress_of_run {
  check_result result;
  run_progress progress;
};

void run_with_progress(const char* engine, check_kind kind, progress_of_run& run) {
  blif_circuit circuit = check_testing::load_blif_text(counter);
  ASSERT_TRUE(circuit.ok());
  check_params params;
  params.control.progress = &run.progress;
  const std::string rst = (std::filesystem::path(::testing::TempDir()) /
                           ("progress." + std::to_string(getpid()) + ".rst"))
                              .string();
  engine_dispatch dispatch(engine_named(engine));
  run.result = dispatch.run(kind, rst, circuit.automaton.get(), {"top"}, 0, params);
  std::filesystem::remove(rst);
}

TEST(EngineProgress, EachEngineCountsWhatItExplores) {
  {
    SCOPED_TRACE("explicit forward");
    progress_of_run run;
    run_with_progress("explicit", check_kind::always_false, run);
    EXPECT_EQ(run.result.verdict, verdict_kind::fails);
    EXPECT_EQ(std::to_string(run.progress.states.load()), run.result.states);
    EXPECT_EQ(run.progress.cases.load(), run.result.cases);
    EXPECT_EQ(run.progress.queue.load(), 0);
  }
  {
    SCOPED_TRACE("explicit exhaustive");
    progress_of_run run;
    run_with_progress("explicit", check_kind::exh_exists_true, run);
    EXPECT_EQ(std::to_string(run.progress.states.load()), run.result.states);
    EXPECT_EQ(run.progress.cases.load(), run.result.cases);
    EXPECT_GT(run.progress.cases.load(), 0);
  }
  {
    SCOPED_TRACE("explicit backward");
    progress_of_run run;
    run_with_progress("explicit", check_kind::backward_always_false, run);
    EXPECT_GT(run.result.passes, 1);
    EXPECT_EQ(run.progress.passes.load(), run.result.passes);
  }
  {
    SCOPED_TRACE("symbolic");
    progress_of_run run;
    run_with_progress("symbolic", check_kind::always_false, run);
    EXPECT_EQ(run.result.verdict, verdict_kind::fails);
    EXPECT_GT(run.progress.nodes.load(), 0);
  }
  {
    SCOPED_TRACE("sat");
    progress_of_run run;
    run_with_progress("sat", check_kind::always_false, run);
    EXPECT_EQ(run.result.verdict, verdict_kind::fails);
    // The run to state 3 is three clocks long: its unrolling has reached frame 3.
    EXPECT_GE(run.progress.frame.load(), 3);
  }
}

}  // namespace
