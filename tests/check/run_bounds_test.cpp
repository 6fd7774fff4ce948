// Checks bounded by a deadline, a stop request, a case limit, the memory bound or the
// report's size bound: the verdict they give, the cases they count and the last lines of
// their reports.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "automaton/b_automaton.h"
#include "check/checks.h"
#include "circuit_loader.h"

namespace {

// A two-bit counter that counts while `en` is 1; `top` is 1 in state 3 only.
const char* const counter =
    ".model counter\n.inputs en\n.outputs top\n.latch n0 s0 0\n.latch n1 s1 0\n"
    ".names en s0 n0\n10 1\n01 1\n.names en s0 s1 n1\n110 1\n0-1 1\n-01 1\n"
    ".names s0 s1 top\n11 1\n.end\n";

// `memory_held`: a bound below what any process holds. `report_header`: a bound the
// report's header alone reaches; `report_first_case`: one its first case block reaches;
// `report_first_pass`: one the backward check's second pass would go past.
enum class bound {
  past_deadline,
  stop_request,
  one_case,
  two_cases,
  ten_cases,
  memory_held,
  report_header,
  report_first_case,
  report_first_pass
};

struct bound_case {
  const char* name;
  check_kind kind;
  bound limit;
  verdict_kind outcome;
  stop_reason stopped_by;
  long cases;  // case blocks; passes for the backward check
  std::vector<std::string> last_lines;  // the report's closing lines, elapsed seconds as #
};

const std::vector<bound_case> bound_cases = {
    // Stopped before any state: nothing decides the verdict.
    {"deadline_always_false", check_kind::always_false, bound::past_deadline, verdict_kind::unknown,
     stop_reason::time_limit, 0,
     {"STOPPED BY THE TIME LIMIT", "EXPLORATION TERMINATED IN # SECONDS, COVERING 0 REAL STATES:",
      "   ==> FINDING 0 BAD CASES... "}},
    {"deadline_exhaustive", check_kind::exh_exists_true, bound::past_deadline,
     verdict_kind::unknown, stop_reason::time_limit, 0,
     {"STOPPED BY THE TIME LIMIT", "EXPLORATION TERMINATED IN # SECONDS, COVERING 0 REAL STATES:",
      "   ==> FINDING 0 GOOD CASES... "}},
    {"deadline_backward", check_kind::backward_always_false, bound::past_deadline,
     verdict_kind::unknown, stop_reason::time_limit, 1,
     {"PASS 1: Property= s0 . s1", "STOPPED BY THE TIME LIMIT"}},
    {"stop_request_ends_with_interrupted", check_kind::exists_true, bound::stop_request,
     verdict_kind::unknown, stop_reason::interrupted, 0, {"", "INTERRUPTED"}},
    {"stop_request_backward", check_kind::backward_always_false, bound::stop_request,
     verdict_kind::unknown, stop_reason::interrupted, 1, {"PASS 1: Property= s0 . s1", "INTERRUPTED"}},
    // A case decides an always-check (fails) and an exists-check (holds).
    {"one_bad_case_decides", check_kind::always_true, bound::one_case, verdict_kind::fails,
     stop_reason::case_limit, 1,
     {"-----------------------------------------------", "STOPPED BY THE CASE LIMIT",
      "EXPLORATION TERMINATED IN # SECONDS, COVERING 0 REAL STATES:",
      "   ==> FINDING 1 BAD CASES... "}},
    {"two_good_cases", check_kind::exh_exists_false, bound::two_cases, verdict_kind::holds,
     stop_reason::case_limit, 2,
     {"-----------------------------------------------", "STOPPED BY THE CASE LIMIT",
      "EXPLORATION TERMINATED IN # SECONDS, COVERING 1 REAL STATES:",
      "   ==> FINDING 2 GOOD CASES... "}},
    // The memory bound stops every explicit check as the deadline does.
    {"memory_always_false", check_kind::always_false, bound::memory_held, verdict_kind::unknown,
     stop_reason::memory_limit, 0,
     {"STOPPED BY THE MEMORY LIMIT",
      "EXPLORATION TERMINATED IN # SECONDS, COVERING 0 REAL STATES:",
      "   ==> FINDING 0 BAD CASES... "}},
    {"memory_exhaustive", check_kind::exh_exists_false, bound::memory_held,
     verdict_kind::unknown, stop_reason::memory_limit, 0,
     {"STOPPED BY THE MEMORY LIMIT",
      "EXPLORATION TERMINATED IN # SECONDS, COVERING 0 REAL STATES:",
      "   ==> FINDING 0 GOOD CASES... "}},
    {"memory_backward", check_kind::backward_always_false, bound::memory_held,
     verdict_kind::unknown, stop_reason::memory_limit, 1,
     {"PASS 1: Property= s0 . s1", "STOPPED BY THE MEMORY LIMIT"}},
    // A full report stops the check; a case written before decides its verdict.
    {"report_full_before_any_case", check_kind::exists_true, bound::report_header,
     verdict_kind::unknown, stop_reason::report_size_limit, 0,
     {"", "STOPPED BY THE REPORT SIZE LIMIT",
      "EXPLORATION TERMINATED IN # SECONDS, COVERING 0 REAL STATES:",
      "   ==> FINDING 0 GOOD CASES... "}},
    {"report_full_after_a_bad_case", check_kind::always_true, bound::report_first_case,
     verdict_kind::fails, stop_reason::report_size_limit, 1,
     {"-----------------------------------------------", "STOPPED BY THE REPORT SIZE LIMIT",
      "EXPLORATION TERMINATED IN # SECONDS, COVERING 0 REAL STATES:",
      "   ==> FINDING 1 BAD CASES... "}},
    {"report_full_after_a_good_case", check_kind::exh_exists_true, bound::report_first_case,
     verdict_kind::holds, stop_reason::report_size_limit, 1,
     {"-----------------------------------------------", "STOPPED BY THE REPORT SIZE LIMIT",
      "EXPLORATION TERMINATED IN # SECONDS, COVERING 3 REAL STATES:",
      "   ==> FINDING 1 GOOD CASES... "}},
    // A pass whose text would go past the bound is left out: a set's text can be larger
    // than any disk.
    {"report_full_before_a_pass", check_kind::backward_always_false, bound::report_header,
     verdict_kind::unknown, stop_reason::report_size_limit, 0,
     {"", "STOPPED BY THE REPORT SIZE LIMIT"}},
    {"report_full_after_a_pass", check_kind::backward_always_false, bound::report_first_pass,
     verdict_kind::unknown, stop_reason::report_size_limit, 1,
     {"PASS 1: Property= s0 . s1", "STOPPED BY THE REPORT SIZE LIMIT"}},
    // A limit the check never reaches changes nothing.
    {"case_limit_not_reached", check_kind::exists_true, bound::ten_cases, verdict_kind::holds,
     stop_reason::none, 2,
     {"EXPLORATION TERMINATED IN # SECONDS, COVERING 4 REAL STATES:",
      "   ==> FINDING 2 GOOD CASES... "}},
};

std::vector<std::string> last_lines(const std::string& text, std::size_t count) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find("IN ");
    const std::size_t end = line.find(" SECONDS");
    if (line.rfind("EXPLORATION", 0) == 0 && at != std::string::npos && end != std::string::npos)
      line.replace(at + 3, end - at - 3, "#");
    lines.push_back(line);
  }
  if (lines.size() > count) lines.erase(lines.begin(), lines.end() - static_cast<long>(count));
  return lines;
}

class bounded_check : public ::testing::TestWithParam<bound_case> {};

TEST_P(bounded_check, answers_and_reports_as_expected) {
  const bound_case& c = GetParam();
  blif_circuit circuit = check_testing::load_blif_text(counter);
  ASSERT_TRUE(circuit.ok());
  std::atomic<bool> stop{c.limit == bound::stop_request};
  check_params params;
  params.control.stop = &stop;
  if (c.limit == bound::past_deadline) params.control.deadline = std::chrono::steady_clock::now();
  if (c.limit == bound::one_case) params.max_cases = 1;
  if (c.limit == bound::two_cases) params.max_cases = 2;
  if (c.limit == bound::ten_cases) params.max_cases = 10;
  if (c.limit == bound::memory_held) params.control.memory_limit = 1;
  if (c.limit == bound::report_header) params.control.report_limit = 1;
  // The header "CHECK PROPERTY: top ...", 40 to 60 bytes, stays under it; a case block
  // ("PATH: 1" and its lines) does not.
  if (c.limit == bound::report_first_case) params.control.report_limit = 70;
  // The backward header (61 bytes) and the first pass line fit; the second pass does not.
  if (c.limit == bound::report_first_pass) params.control.report_limit = 90;
  const std::string rst =
      (std::filesystem::path(::testing::TempDir()) / (std::string(c.name) + "." + std::to_string(getpid()) + ".rst")).string();
  const check_result result =
      run_property_check(c.kind, rst, circuit.automaton.get(), {"top"}, 0, params);
  EXPECT_EQ(result.verdict, c.outcome);
  EXPECT_EQ(result.stopped_by, c.stopped_by);
  EXPECT_EQ(c.kind == check_kind::backward_always_false ? result.passes : result.cases, c.cases);
  EXPECT_TRUE(result.report_written);
  EXPECT_EQ(last_lines(check_testing::read_file(rst), c.last_lines.size()), c.last_lines);
  std::filesystem::remove(rst);
}

INSTANTIATE_TEST_SUITE_P(limits, bounded_check, ::testing::ValuesIn(bound_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A full device takes the header and refuses the rest: the report is not
// written, the reason is the system's, and the verdict stays.
TEST(report_write_failure, gives_the_system_reason) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  blif_circuit circuit = check_testing::load_blif_text(counter);
  ASSERT_TRUE(circuit.ok());
  for (check_kind kind : {check_kind::always_true, check_kind::backward_always_false}) {
    const check_result result =
        run_property_check(kind, "/dev/full", circuit.automaton.get(), {"top"}, 0);
    EXPECT_FALSE(result.report_written);
    EXPECT_EQ(result.report_error, "No space left on device");
    EXPECT_EQ(result.verdict, verdict_kind::fails);
  }
}

// The output CNTVCO2 of s344: 0 in each of the 2,625 reachable states, and a short report.
int cntvco2(b_automaton& a) {
  for (int k = 0; k < a.nb_outputs(); ++k)
    if (a.nom_output(k) == "CNTVCO2") return k;
  return -1;
}

// The report of a check, its seconds masked.
std::string masked_report(check_kind kind, b_automaton& a, const check_params& params,
                          check_result* stats = nullptr) {
  const std::string rst = (std::filesystem::path(::testing::TempDir()) /
                           ("stopped_steps." + std::to_string(getpid()) + ".rst"))
                              .string();
  check_result result = run_property_check(kind, rst, &a, {"CNTVCO2"}, cntvco2(a), params);
  if (stats != nullptr) *stats = std::move(result);
  std::string text;
  for (const std::string& line : last_lines(check_testing::read_file(rst), 1u << 20))
    text += line + "\n";
  std::filesystem::remove(rst);
  return text;
}

// Checks stopped at many points, inside the symbolic steps and the flattening too,
// leave the circuit as they found it: a whole check then writes the same report
// as on a circuit that no stop has touched.
TEST(stopped_checks, leave_the_circuit_as_they_found_it) {
  const std::string s344 =
      check_testing::read_file(std::string(QUORVANE_CIRCUITS_DIR) + "/iscas89/s344.blif");
  for (check_kind kind : {check_kind::always_false, check_kind::backward_always_false}) {
    blif_circuit fresh = check_testing::load_blif_text(s344);
    blif_circuit touched = check_testing::load_blif_text(s344);
    ASSERT_TRUE(fresh.ok() && touched.ok());
    // Deadlines from a tenth of a millisecond to a few milliseconds, in the first
    // states' steps and the flattening.
    int stops = 0;
    const auto last = std::chrono::milliseconds(15);
    for (auto wait = std::chrono::microseconds(100); wait < last; wait *= 2) {
      check_params params;
      params.control.deadline = std::chrono::steady_clock::now() + wait;
      check_result stats;
      masked_report(kind, *touched.automaton, params, &stats);
      if (stats.stopped_by != stop_reason::none) ++stops;
    }
    EXPECT_GT(stops, 0);
    EXPECT_EQ(masked_report(kind, *touched.automaton, {}),
              masked_report(kind, *fresh.automaton, {}));
  }
}

}  // namespace
