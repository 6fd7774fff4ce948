// The exact text of the result file on tiny circuits (seconds masked).
#include <gtest/gtest.h>

#include <regex>

#include "check/checks.h"
#include "circuit_loader.h"
#include "report/report_file.h"
#include "report/result_report.h"

namespace {

using check_testing::load_blif_text;
using check_testing::read_file;

// Here z equals a, so it takes both values in the first step: every "always" check on it fails and
// every "exists" check holds.
const char* const output_of_input = ".model m\n.inputs a\n.outputs z\n.names a z\n1 1\n.end\n";
const char* const delayed_witness =
    ".model m\n.inputs a\n.outputs z\n.latch n s 0\n.names a n\n1 1\n.names s a z\n10 1\n.end\n";
const char* const without_tables = ".model m\n.inputs a\n.outputs z\n.end\n";

// A verdict of 1 means the property holds and 0 that it fails, whether the report speaks of good
// or bad cases. The report text has # in place of the seconds.
struct layout_case {
  const char* name;
  const char* blif;
  check_kind kind;
  int verdict;
  const char* report;
};

// Two expected texts can be worked by hand. In exhaustive_shows_no_output the path has a = 0 and
// so z = 0; exhaustive steps list only outputs at 1, which leaves nothing between the arrow and
// the colons. In backward_finds_the_delayed_witness, pass 1 is z itself, s . !a. The latch takes
// the value of a, so a = 1 leads to s = 1, and pass 2 adds a, which makes s + !s . a. That holds
// for s = 0 with a = 1, so the initial state is reached.
const layout_case layout_cases[] = {
    {"always_true_self_loop", output_of_input, check_kind::always_true, 0,
     "CHECK PROPERTY: z IS ALWAYS TRUE\n\n"
     "PATH: 1\n- not a  ---> not z ::\n\n-----------------------------------------------\n"
     "PATH: 2\n- a  ---> z ::\n- not a  ---> not z ::\n\n"
     "-----------------------------------------------\n"
     "EXPLORATION TERMINATED IN # SECONDS, COVERING 1 REAL STATES:\n"
     "   ==> FINDING 2 BAD CASES... \n"},
    {"exists_false_one_step", output_of_input, check_kind::exists_false, 1,
     "CHECK PROPERTY: z EXISTS AS FALSE\n\n"
     "PATH: 1\n- not a  ---> not z ::\n\n-----------------------------------------------\n"
     "PATH: 2\n- a  ---> z ::\n- not a  ---> not z ::\n\n"
     "-----------------------------------------------\n"
     "EXPLORATION TERMINATED IN # SECONDS, COVERING 1 REAL STATES:\n"
     "   ==> FINDING 2 GOOD CASES... \n"},
    {"exists_true_two_steps", delayed_witness, check_kind::exists_true, 1,
     "CHECK PROPERTY: z EXISTS AS TRUE\n\n"
     "PATH: 1\n- a  ---> not z ::\n- not a  ---> z ::\n\n"
     "-----------------------------------------------\n"
     "EXPLORATION TERMINATED IN # SECONDS, COVERING 2 REAL STATES:\n"
     "   ==> FINDING 1 GOOD CASES... \n"},
    {"exhaustive_splits_on_the_input", output_of_input, check_kind::exh_exists_true, 1,
     "CHECK PROPERTY: z EXHAUSTIVE EXISTS AS TRUE\n\n"
     "PATH: 1\n- a  ---> z ::\n\n-----------------------------------------------\n"
     "EXPLORATION TERMINATED IN # SECONDS, COVERING 0 REAL STATES:\n"
     "   ==> FINDING 1 GOOD CASES... \n"},
    {"exhaustive_shows_no_output", output_of_input, check_kind::exh_exists_false, 1,
     "CHECK PROPERTY: z EXHAUSTIVE EXISTS AS FALSE\n\n"
     "PATH: 1\n- not a  --->  ::\n\n-----------------------------------------------\n"
     "EXPLORATION TERMINATED IN # SECONDS, COVERING 0 REAL STATES:\n"
     "   ==> FINDING 1 GOOD CASES... \n"},
    {"undefined_output_has_no_value", without_tables, check_kind::always_false, 0,
     "CHECK PROPERTY: z IS ALWAYS FALSE\n\n"
     "PATH: 1\n- 1  ---> 1 ::\n\n-----------------------------------------------\n"
     "EXPLORATION TERMINATED IN # SECONDS, COVERING 0 REAL STATES:\n"
     "   ==> FINDING 1 BAD CASES... \n"},
    {"backward_finds_the_delayed_witness", delayed_witness, check_kind::backward_always_false, 0,
     "CHECK PROPERTY: z IS ALWAYS FALSE (by backtrack approach)\n\n"
     "PASS 1: Property= s . !a\n"
     "PASS 2: Property= s + !s . a\n"
     "initial state reached: it exists a way to one or several states verifying the property "
     "...\n"},
    {"backward_constant_false", ".model m\n.inputs a\n.outputs z\n.names a z\n.end\n",
     check_kind::backward_always_false, 1,
     "CHECK PROPERTY: z IS ALWAYS FALSE (by backtrack approach)\n\n"
     "PASS 1: Property= 0\n"
     "PASS 2: Property= 0\n"
     "No covering of initial state: property always false!\n"},
};

class report_layout : public ::testing::TestWithParam<layout_case> {};

TEST_P(report_layout, is_exact) {
  const layout_case& c = GetParam();
  blif_circuit circuit = load_blif_text(c.blif);
  // Fatal on purpose: the automaton is used right after this.
  ASSERT_TRUE(circuit.ok());
  // One file per case keeps the cases from overwriting each other's report.
  const std::string rst = ::testing::TempDir() + "/layout_" + c.name + ".rst";
  const check_result result = run_property_check(c.kind, rst, circuit.automaton.get(), {"z"}, 0);
  EXPECT_EQ(result.verdict, c.verdict == 1 ? verdict_kind::holds : verdict_kind::fails);
  EXPECT_TRUE(result.report_written);
  // The run time differs from run to run, so its number is masked before the comparison. Backward
  // reports have no such line and pass through unchanged.
  std::string text = std::regex_replace(read_file(rst), std::regex("IN [0-9]+ SECONDS"),
                                        "IN # SECONDS");
  EXPECT_EQ(text, c.report);
}

INSTANTIATE_TEST_SUITE_P(circuits, report_layout, ::testing::ValuesIn(layout_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(report_file, a_second_check_replaces_the_first_report) {
  blif_circuit circuit = load_blif_text(output_of_input);
  ASSERT_TRUE(circuit.ok());
  const std::string rst = ::testing::TempDir() + "/twice.rst";
  check_always_true_property(rst, circuit.automaton.get(), {"z"}, 0);
  check_backward_always_false_property(rst, circuit.automaton.get(), {"z"}, 0);
  // The search is pinned to position 0, so the text must start with the second header; had the
  // second report been appended, the first header would stand there.
  EXPECT_EQ(read_file(rst).rfind("CHECK PROPERTY: z IS ALWAYS FALSE (by backtrack", 0), 0u);
}

TEST(report_file, that_cannot_be_written_still_gives_the_verdict) {
  blif_circuit circuit = load_blif_text(output_of_input);
  ASSERT_TRUE(circuit.ok());
  // The folder does not exist, so the report cannot be opened, while the check itself has all it
  // needs.
  const std::string rst = ::testing::TempDir() + "/no-such-folder/z.rst";
  // One kind from each family of checks, with the answers that follow from z = a: not always true,
  // can be true, not always false.
  const std::pair<check_kind, int> verdicts[] = {{check_kind::always_true, 0},
                                                 {check_kind::exists_true, 1},
                                                 {check_kind::exh_exists_true, 1},
                                                 {check_kind::backward_always_false, 0}};
  for (const auto& [kind, verdict] : verdicts) {
    const check_result result = run_property_check(kind, rst, circuit.automaton.get(), {"z"}, 0);
    EXPECT_FALSE(result.report_written);
    EXPECT_EQ(result.verdict, verdict == 1 ? verdict_kind::holds : verdict_kind::fails);
    // This is the usual system message for ENOENT, so the reason for the failure must reach the
    // caller as it is.
    EXPECT_EQ(result.report_error, "No such file or directory");
  }
}

TEST(report_file, is_not_written_for_an_output_that_does_not_exist) {
  blif_circuit circuit = load_blif_text(output_of_input);
  ASSERT_TRUE(circuit.ok());
  const std::string rst = ::testing::TempDir() + "/missing_output.rst";
  // With one output only position 0 is valid; these are its nearest neighbours on either side.
  for (int position : {-1, 1}) {
    ::testing::internal::CaptureStderr();
    const check_result result = run_property_check(check_kind::exh_exists_true, rst,
                                                   circuit.automaton.get(), {"z"}, position);
    // Fetching the text also ends the capture, which has to happen before the next round starts a
    // new one.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no output at position"),
              std::string::npos);
    // The same check on z itself would hold, so a failing verdict here shows that no other output
    // was quietly used instead.
    EXPECT_EQ(result.verdict, verdict_kind::fails);
    EXPECT_EQ(result.stop_text(), "no output at position " + std::to_string(position));
    EXPECT_FALSE(result.report_written);
  }
}

// Every engine writes why it stopped the same way: INTERRUPTED alone, any other reason
// in capitals after "STOPPED BY THE", its detail included.
TEST(report_file, writes_each_stop_reason_on_one_line) {
  // The detail is put in capitals as well: the loop through "b" is reported as THROUGH B.
  const struct {
    stop_reason reason;
    const char* detail;
    const char* line;  // empty: no line
  } cases[] = {
      {stop_reason::none, "", ""},
      {stop_reason::interrupted, "", "INTERRUPTED\n"},
      {stop_reason::time_limit, "", "STOPPED BY THE TIME LIMIT\n"},
      {stop_reason::case_limit, "", "STOPPED BY THE CASE LIMIT\n"},
      {stop_reason::node_limit, "", "STOPPED BY THE NODE LIMIT\n"},
      {stop_reason::internal_error, "in the SAT engine: no run",
       "STOPPED BY THE INTERNAL ERROR IN THE SAT ENGINE: NO RUN\n"},
      {stop_reason::combinational_loop, "b", "STOPPED BY THE COMBINATIONAL LOOP THROUGH B\n"},
  };
  const std::string rst = ::testing::TempDir() + "/stop_line.rst";
  for (const auto& c : cases) {
    SCOPED_TRACE(stop_text(c.reason, c.detail));
    {
      // The inner block ends the report's life before the file is read back.
      result_report report(rst, "z", " IS ALWAYS TRUE");
      report.stop_line(c.reason, c.detail);
      ASSERT_TRUE(report.finish());
    }
    // For the reason none the expected line is empty, so the file must hold the header and its
    // blank line and nothing more.
    EXPECT_EQ(read_file(rst), std::string("CHECK PROPERTY: z IS ALWAYS TRUE\n\n") + c.line);
  }
}

// A program that must end during a check closes the open reports itself: the
// whole lines written so far stay, a line cut by a full buffer is ended, text
// after the last whole line and every later write are dropped, and a report
// that the check already closed with INTERRUPTED keeps a single such line.
// Each case runs in a child process: a sealed process writes no report any more.
TEST(report_file, sealed_during_a_check_ends_with_interrupted) {
  // The tail is what the file must end with. Five open bytes have to vanish completely, while
  // 70000 are meant to overflow the buffer, so some of them are already in the file and their line
  // must be closed before INTERRUPTED.
  struct seal_case {
    const char* name;
    std::size_t unfinished_line;  // bytes of a line still open at the seal
    bool closed_by_the_check;
    const char* tail;
  };
  const seal_case cases[] = {
      {"whole_lines", 5, false, "\nPASS 1\nPASS 2\nINTERRUPTED\n"},
      {"a_line_cut_by_the_buffer", 70000, false, "xxxx\nINTERRUPTED\n"},
      {"closed_by_the_check", 0, true, "\nPASS 1\nPASS 2\nINTERRUPTED\n"},
  };
  for (const seal_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string rst = ::testing::TempDir() + "/sealed_" + c.name + ".rst";
    // The child writes on after the seal, and none of that may show up in the file. Exit code 7
    // proves it got through every statement instead of dying on the way. std::_Exit runs no
    // destructors and flushes no streams, so the text found later was already written by then. The
    // empty pattern accepts any stderr output.
    EXPECT_EXIT(
        {
          result_report report(rst, "z", " IS ALWAYS TRUE");
          report.stream() << "PASS 1";
          report.end_line();
          report.stream() << "PASS 2";
          report.end_line();
          if (c.closed_by_the_check) report.stop_line(stop_reason::interrupted);
          report.stream() << std::string(c.unfinished_line, 'x');
          seal_open_reports();
          report.stream() << "PASS 3";
          report.end_line();
          report.finish();
          std::_Exit(7);
        },
        ::testing::ExitedWithCode(7), "");
    const std::string text = read_file(rst);
    const std::string tail = c.tail;
    // Fatal, because the unsigned subtraction below would wrap around for a text shorter than the
    // tail.
    ASSERT_GE(text.size(), tail.size()) << text;
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // "INTERRUPTED" and its newline take 12 characters. Since find gives the first occurrence,
    // finding it there means it is both the last line and the only one of its kind.
    EXPECT_EQ(text.find("INTERRUPTED"), text.size() - 12);
    // The start is checked apart from the tail, so whole lines written before the seal must
    // survive even when a long cut line follows them.
    EXPECT_EQ(text.rfind("CHECK PROPERTY: z IS ALWAYS TRUE\n\nPASS 1\n", 0), 0u);
  }
}

}  // namespace
