// The batch program as a process: SIGINT and SIGTERM stop a long check, close
// its report with INTERRUPTED and end the run with 128 + the signal's number,
// also when the check is inside one long step and cannot stop by itself.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "batch_process.h"

namespace fs = std::filesystem;
using batch_process::read_text;
using batch_process::start_batch;
using batch_process::wait_status;

namespace {

struct signal_case {
  const char* name;
  int signal_number;
  int status;
  const char* circuit;
  std::vector<std::string> args;
  const char* report;
  const char* printed;  // the verdict line, or null when the run ends before printing it
};

void PrintTo(const signal_case& c, std::ostream* os) { *os << c.name; }

class BatchSignal : public testing::TestWithParam<signal_case> {};

TEST_P(BatchSignal, StopsTheCheckAndMarksTheReport) {
  const signal_case& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("quorvane signal " + std::string(c.name) + " " + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(QUORVANE_CIRCUITS) / "iscas89" / c.circuit, dir / c.circuit);
  std::vector<std::string> args = {"-q", "--no-progress"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.push_back(c.circuit);
  const pid_t pid = start_batch(dir, args);
  ASSERT_GT(pid, 0);
  const fs::path report = dir / c.report;
  for (int tenths = 0; tenths < 300 && !fs::exists(report); ++tenths)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, c.signal_number);
  EXPECT_EQ(wait_status(pid, std::chrono::steady_clock::now() + std::chrono::minutes(1)), c.status);
  const std::string text = read_text(report);
  ASSERT_GE(text.size(), 12u);
  EXPECT_EQ(text.substr(text.size() - 12), "INTERRUPTED\n") << text;
  EXPECT_EQ(text.find("INTERRUPTED"), text.size() - 12) << text;
  if (c.printed != nullptr) {
    EXPECT_EQ(read_text(dir / "out.txt"), c.printed);
  }
  EXPECT_FALSE(fs::exists(dir / "s382.blif.GRN2.exh-exists-true.rst"));
  fs::remove_all(dir);
}

// The exhaustive check of GRN1 on s382 runs for minutes without finding a case
// and stops between two states; the second output is never reached. The
// symbolic traversal of s5378 is inside one image for longer than the program
// waits: the program closes the report itself. The property holds, so the
// traversal cannot end early on a failing ring before the signal comes.
INSTANTIATE_TEST_SUITE_P(
    signals, BatchSignal,
    testing::Values(
        signal_case{"sigint", SIGINT, 130, "s382.blif",
                    {"-o", "GRN1", "-o", "GRN2", "-c", "exh-exists-true"},
                    "s382.blif.GRN1.exh-exists-true.rst",
                    "exh-exists-true: output GRN1 exists as true: UNKNOWN, stopped by an interruption\n"},
        signal_case{"sigterm", SIGTERM, 143, "s382.blif",
                    {"-o", "GRN1", "-o", "GRN2", "-c", "exh-exists-true"},
                    "s382.blif.GRN1.exh-exists-true.rst",
                    "exh-exists-true: output GRN1 exists as true: UNKNOWN, stopped by an interruption\n"},
        signal_case{"sigint_inside_a_long_step", SIGINT, 130, "s5378.blif",
                    {"--engine", "symbolic", "-o", "n3112gat", "-c", "always-true"},
                    "s5378.blif.rst", nullptr},
        signal_case{"sigterm_inside_a_long_step", SIGTERM, 143, "s5378.blif",
                    {"--engine", "symbolic", "-o", "n3112gat", "-c", "always-true"},
                    "s5378.blif.rst", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
