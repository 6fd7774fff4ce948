// Every engine stops a check that would run for hours when its time limit
// passes or a signal comes, inside its longest single operation too: the run
// ends within a second or so, the verdict is unknown (status 3, or 130 / 143
// after a signal), the check's own verdict line is printed and its report ends
// with the line that says why.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "batch_process.h"
#include "deep_counter.h"

namespace fs = std::filesystem;
using batch_process::read_text;
using batch_process::start_batch;
using batch_process::wait_status;

namespace {

// Two n-bit multipliers of the same two latched words, a*b summed by rows of a
// and b*a by rows of b, and an output that is 1 when their products differ:
// never, which no engine can see quickly. The first step from the initial state
// has 2^2n cases, the output's BDD is exponential in n in any order, and the
// equivalence is a classic hard case for SAT solvers.
std::string product_miter(int n) {
  std::ostringstream b;
  b << ".model miter\n.inputs";
  for (int i = 0; i < n; ++i) b << " x" << i << " y" << i;
  b << "\n.outputs differ\n";
  for (int i = 0; i < n; ++i)
    b << ".names x" << i << " dx" << i << "\n1 1\n.latch dx" << i << " a" << i << " 0\n"
      << ".names y" << i << " dy" << i << "\n1 1\n.latch dy" << i << " b" << i << " 0\n";
  int gates = 0;
  auto gate = [&](const std::vector<std::string>& ins, const char* rows) {
    const std::string out = "g" + std::to_string(++gates);
    b << ".names";
    for (const std::string& in : ins) b << ' ' << in;
    b << ' ' << out << '\n' << rows;
    return out;
  };
  auto multiply = [&](char u, char v) {
    std::vector<std::string> sum(2 * n);
    for (int i = 0; i < n; ++i) {
      std::string carry;
      for (int j = 0; j <= n && (j < n || !carry.empty()); ++j) {
        std::vector<std::string> bits;
        if (!sum[i + j].empty()) bits.push_back(sum[i + j]);
        if (j < n) bits.push_back(gate({u + std::to_string(j), v + std::to_string(i)}, "11 1\n"));
        if (!carry.empty()) bits.push_back(carry);
        carry.clear();
        if (bits.size() == 2) {
          sum[i + j] = gate(bits, "10 1\n01 1\n");
          carry = gate(bits, "11 1\n");
        } else if (bits.size() == 3) {
          sum[i + j] = gate(bits, "100 1\n010 1\n001 1\n111 1\n");
          carry = gate(bits, "11- 1\n1-1 1\n-11 1\n");
        } else {
          sum[i + j] = bits[0];
        }
      }
    }
    return sum;
  };
  const std::vector<std::string> ab = multiply('a', 'b'), ba = multiply('b', 'a');
  std::vector<std::string> differences;
  for (int k = 0; k < 2 * n; ++k)
    if (!ab[k].empty() && !ba[k].empty())
      differences.push_back(gate({ab[k], ba[k]}, "10 1\n01 1\n"));
  b << ".names";
  for (const std::string& d : differences) b << ' ' << d;
  b << " differ\n" << std::string(differences.size(), '0') << " 0\n.end\n";
  return b.str();
}

enum class circuit { product, deep };
enum class stop { none, time_limit, memory_limit, sigint, sigterm };

struct budget_case {
  const char* name;
  circuit shape;
  const char* engine;
  const char* check;
  stop by;
  int status;
  const char* printed;    // the verdict line
  const char* last_line;  // of the report
};

void PrintTo(const budget_case& c, std::ostream* os) {
  *os << c.name;
}

class BatchBudget : public testing::TestWithParam<budget_case> {};

// Far more than a bounded run needs after its limit, far less than an unbounded one takes.
constexpr auto slack = std::chrono::seconds(8);

TEST_P(BatchBudget, EndsPromptlyWithTheReasonInTheReport) {
  const budget_case& c = GetParam();
  const fs::path dir = fs::temp_directory_path() /
                       ("quorvane budget " + std::string(c.name) + " " + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "c.blif") << (c.shape == circuit::product ? product_miter(16)
                                                                : deep_counter_blif());
  std::vector<std::string> args = {"-q", "--no-progress", "--engine", c.engine, "-c", c.check};
  if (c.by == stop::time_limit) args.insert(args.end(), {"--time-limit", "1"});
  // Above what the program holds when it starts, reached within seconds by a check that
  // grows (a program that starts above it stops the same way, at its first poll).
  if (c.by == stop::memory_limit) args.insert(args.end(), {"--memory-limit", "200M"});
  args.push_back("c.blif");

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = start_batch(dir, args);
  ASSERT_GT(pid, 0);
  if (c.by == stop::sigint || c.by == stop::sigterm) {
    // The report's header shows that the check has started; it then runs on.
    for (int tenths = 0; tenths < 300 && !fs::exists(dir / "c.blif.rst"); ++tenths)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(pid, c.by == stop::sigint ? SIGINT : SIGTERM);
  }
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(wait_status(pid, asked + slack), c.status);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(40));
  // Printed by the check itself: it stopped within the half second the program
  // waits before closing the report on its own.
  EXPECT_EQ(read_text(dir / "out.txt"), std::string(c.printed) + "\n");
  const std::string report = read_text(dir / "c.blif.rst");
  const std::string ending = "\n" + std::string(c.last_line) + "\n";
  ASSERT_GE(report.size(), ending.size()) << report;
  EXPECT_EQ(report.substr(report.size() - ending.size()), ending) << report;
  fs::remove_all(dir);
}

constexpr const char* limit_af =
    "always-false: output differ always false: UNKNOWN, stopped by the time limit";
constexpr const char* signal_af =
    "always-false: output differ always false: UNKNOWN, stopped by an interruption";
constexpr const char* memory_af =
    "always-false: output differ always false: UNKNOWN, stopped by the memory limit";
constexpr const char* explicit_summary = "   ==> FINDING 0 BAD CASES... ";

INSTANTIATE_TEST_SUITE_P(
    engines, BatchBudget,
    testing::Values(
        // The explicit engine inside its first step, of 2^32 cases.
        budget_case{"explicit_forward_time_limit", circuit::product, "explicit", "always-false",
                    stop::time_limit, 3, limit_af, explicit_summary},
        budget_case{"explicit_forward_sigint", circuit::product, "explicit", "always-false",
                    stop::sigint, 130, signal_af, "INTERRUPTED"},
        // The backward check inside its flattening of the output.
        budget_case{"explicit_backtrack_time_limit", circuit::product, "explicit", "backtrack",
                    stop::time_limit, 3,
                    "backtrack: output differ always false by backtract: UNKNOWN, stopped by the "
                    "time limit",
                    "STOPPED BY THE TIME LIMIT"},
        budget_case{"explicit_backtrack_sigterm", circuit::product, "explicit", "backtrack",
                    stop::sigterm, 143,
                    "backtrack: output differ always false by backtract: UNKNOWN, stopped by an "
                    "interruption",
                    "INTERRUPTED"},
        // The exhaustive check inside the input cubes of its first state.
        budget_case{
            "explicit_exhaustive_time_limit", circuit::product, "explicit", "exh-exists-true",
            stop::time_limit, 3,
            "exh-exists-true: output differ exists as true: UNKNOWN, stopped by the time limit",
            "   ==> FINDING 0 GOOD CASES... "},
        budget_case{
            "explicit_exhaustive_sigint", circuit::product, "explicit", "exh-exists-true",
            stop::sigint, 130,
            "exh-exists-true: output differ exists as true: UNKNOWN, stopped by an interruption",
            "INTERRUPTED"},
        // The symbolic engine inside the output's flattening and its siftings, and
        // between the images of a traversal that would take 2^40 of them.
        budget_case{"symbolic_time_limit", circuit::product, "symbolic", "always-false",
                    stop::time_limit, 3, limit_af, "STOPPED BY THE TIME LIMIT"},
        budget_case{"symbolic_sigterm", circuit::product, "symbolic", "always-false", stop::sigterm,
                    143, signal_af, "INTERRUPTED"},
        budget_case{"symbolic_deep_time_limit", circuit::deep, "symbolic", "always-false",
                    stop::time_limit, 3,
                    "always-false: output stuck always false: UNKNOWN, stopped by the time limit",
                    "STOPPED BY THE TIME LIMIT"},
        // The SAT engine inside one solver call.
        budget_case{"sat_time_limit", circuit::product, "sat", "always-false", stop::time_limit, 3,
                    limit_af, "STOPPED BY THE TIME LIMIT"},
        budget_case{"sat_sigint", circuit::product, "sat", "always-false", stop::sigint, 130,
                    signal_af, "INTERRUPTED"},
        // `auto` on both engines' hard case, and on a circuit beyond the traversal:
        // the SAT engine's turn then decides.
        budget_case{"auto_time_limit", circuit::product, "auto", "always-false", stop::time_limit,
                    3, limit_af, "STOPPED BY THE TIME LIMIT"},
        budget_case{"auto_sigterm", circuit::product, "auto", "always-false", stop::sigterm, 143,
                    signal_af, "INTERRUPTED"},
        budget_case{"auto_hands_over_to_sat", circuit::deep, "auto", "always-false",
                    stop::time_limit, 0,
                    "always-false: output stuck always false:    PROPERTY VERIFIED!",
                    "   ==> FINDING 0 BAD CASES... "},
        // The memory bound, in the step of 2^32 cases that grows by hundreds of megabytes a
        // second (every engine's poll of the bound is tested in-process, batch_test.cpp).
        budget_case{"explicit_forward_memory_limit", circuit::product, "explicit", "always-false",
                    stop::memory_limit, 3, memory_af, explicit_summary}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
