// A signal to a run whose checks run in several worker processes: every running check
// stops and its report closes with INTERRUPTED, also inside one long step; the lines of
// the checks that ran come in run order; the run ends with 128 + the signal's number.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "batch_process.h"

namespace fs = std::filesystem;
using batch_process::read_text;
using batch_process::start_batch;
using batch_process::wait_status;

namespace {

struct parallel_signal_case {
  const char* name;
  const char* circuit;
  // A quick check, then long ones: once the second has run a second, the idle worker takes
  // the later checks (not with auto, whose checks take both processors).
  std::vector<std::string> args;
  std::vector<const char*> reports;  // the reports of the checks the signal stops
  const char* printed;               // the lines, or null when the run ends before printing them
};

void PrintTo(const parallel_signal_case& c, std::ostream* os) {
  *os << c.name;
}

class BatchSignalParallel : public testing::TestWithParam<parallel_signal_case> {};

TEST_P(BatchSignalParallel, StopsEveryWorkerAndMarksItsReport) {
  const parallel_signal_case& c = GetParam();
  const fs::path dir =
      fs::temp_directory_path() /
      ("quorvane parallel signal " + std::string(c.name) + " " + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(QUORVANE_CIRCUITS) / "iscas89" / c.circuit, dir / c.circuit);
  std::vector<std::string> args = {"-q", "--no-progress", "-j", "2"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back(c.circuit);
  const pid_t pid = start_batch(dir, args);
  ASSERT_GT(pid, 0);
  auto all_open = [&] {
    for (const char* report : c.reports)
      if (!fs::exists(dir / report)) return false;
    return true;
  };
  for (int tenths = 0; tenths < 300 && !all_open(); ++tenths)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGINT);
  EXPECT_EQ(wait_status(pid, std::chrono::steady_clock::now() + std::chrono::minutes(1)), 130);
  for (const char* report : c.reports) {
    const std::string text = read_text(dir / report);
    ASSERT_GE(text.size(), 12u) << report;
    EXPECT_EQ(text.find("INTERRUPTED"), text.size() - 12) << report << "\n" << text;
  }
  if (c.printed != nullptr) {
    EXPECT_EQ(read_text(dir / "out.txt"), c.printed);
  }
  fs::remove_all(dir);
}

// The exhaustive checks of s382 stop between two states; the symbolic traversal of s5378
// is inside one image for longer than the program waits, and the workers close the reports.
INSTANTIATE_TEST_SUITE_P(
    signals, BatchSignalParallel,
    testing::Values(
        parallel_signal_case{
            "between_states",
            "s382.blif",
            {"--engine", "explicit", "--max-cases", "1", "-o", "RED1", "-o", "GRN1", "-o", "YLW2",
             "-c", "exh-exists-true"},
            {"s382.blif.GRN1.exh-exists-true.rst", "s382.blif.YLW2.exh-exists-true.rst"},
            "exh-exists-true: output RED1 exists as true:    PROPERTY VERIFIED!   results in "
            "s382.blif.RED1.exh-exists-true.rst\n"
            "exh-exists-true: output GRN1 exists as true: UNKNOWN, stopped by an interruption\n"
            "exh-exists-true: output YLW2 exists as true: UNKNOWN, stopped by an interruption\n"},
        parallel_signal_case{
            "inside_a_long_step",
            "s5378.blif",
            {"--engine", "symbolic", "-o", "n3104gat", "-o", "n3105gat", "-c", "always-true", "-c",
             "always-false"},
            {"s5378.blif.n3104gat.always-false.rst", "s5378.blif.n3105gat.always-false.rst"},
            nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
