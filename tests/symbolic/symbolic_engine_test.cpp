// The symbolic engine on small circuits: shortest runs and their report lines,
// outputs without a table, circuits without latches, and the bounds that end a
// run with an unknown verdict.
#include "netlist/sequential_netlist.h"
#include "symbolic/symbolic_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>

#include "automaton/b_automaton.h"
#include "blif/blif_read.h"
#include "circuit_loader.h"
#include "report/witness_report.h"

namespace {

// A file of this process only: other test programs may share the temporary folder.
std::string scratch_path(const std::string& name) {
  return ::testing::TempDir() + "/symbolic_" + std::to_string(getpid()) + "_" + name;
}

// The lock of the examples: "open" after the buttons 1, 0, 1.
const char* const code_lock = R"(.model code_lock
.inputs b
.outputs open
.latch n0 p0 0
.latch n1 p1 0
.names b p1 p0 n0
10- 1
1-0 1
.names b p1 p0 n1
001 1
110 1
.names p1 p0 open
11 1
.end
)";

// No latch; "none" is an output that no table defines; "z" reads a signal no table defines.
const char* const combinational = R"(.model comb
.inputs a
.outputs none y z
.names a y
1 1
.names a w z
11 1
.end
)";

struct expectation {
  const char* circuit;
  const char* output;
  property_kind kind;
  verdict_kind verdict;
  std::size_t depth;  // steps of the run; 0 for none
  const char* last_line;
  const char* states;
};

const expectation cases[] = {
    // An input the run leaves free is shown as 0.
    {code_lock, "open", property_kind::always_false, verdict_kind::fails, 4,
     "- not b  ---> open ::", "4"},
    {code_lock, "open", property_kind::exists_true, verdict_kind::holds, 4,
     "- not b  ---> open ::", "4"},
    // A run within the first rings answers before the traversal goes deeper: the states
    // counted are those found until then.
    {code_lock, "open", property_kind::always_true, verdict_kind::fails, 1,
     "- not b  ---> not open ::", "1"},
    {code_lock, "open", property_kind::exists_false, verdict_kind::holds, 1,
     "- not b  ---> not open ::", "1"},
    // An output without a table has no value: it breaks "always" at the first clock...
    {combinational, "none", property_kind::always_true, verdict_kind::fails, 1,
     "- not a and not w  ---> not y and not z ::", "1"},
    {combinational, "none", property_kind::always_false, verdict_kind::fails, 1,
     "- not a and not w  ---> not y and not z ::", "1"},
    // ... and never satisfies "exists".
    {combinational, "none", property_kind::exists_true, verdict_kind::fails, 0, "", "1"},
    {combinational, "none", property_kind::exists_false, verdict_kind::fails, 0, "", "1"},
    // The free signal w takes any value: z can be 1 and 0.
    {combinational, "z", property_kind::exists_true, verdict_kind::holds, 1,
     "- a and w  ---> y and z ::", "1"},
    {combinational, "z", property_kind::always_false, verdict_kind::fails, 1,
     "- a and w  ---> y and z ::", "1"},
    {combinational, "y", property_kind::exists_false, verdict_kind::holds, 1,
     "- not a and not w  ---> not y and not z ::", "1"},
};

int output_index(b_automaton& a, const std::string& name) {
  for (int k = 0; k < a.nb_outputs(); ++k)
    if (a.nom_output(k) == name) return k;
  return -1;
}

TEST(symbolic_engine, verdicts_runs_and_report_lines) {
  for (const expectation& e : cases) {
    SCOPED_TRACE(std::string(e.output) + " of\n" + e.circuit);
    blif_circuit c = check_testing::load_blif_text(e.circuit);
    ASSERT_TRUE(c.ok());
    b_automaton& a = *c.automaton;
    check_result r = symbolic_check(a, output_index(a, e.output), e.kind, run_control{});
    EXPECT_EQ(r.verdict, e.verdict) << r.stop_text();
    EXPECT_EQ(r.states, e.states);
    EXPECT_EQ(r.cases, e.depth > 0 ? 1 : 0);
    ASSERT_EQ(r.witness.has_value(), e.depth > 0);
    if (!r.witness) continue;
    EXPECT_EQ(r.witness->depth(), e.depth);
    EXPECT_EQ(witness_step_line(sequential_netlist(a), r.witness->steps.back()), e.last_line);
  }
}

TEST(symbolic_engine, report_keeps_the_layout_of_the_explicit_checks) {
  blif_circuit c = check_testing::load_blif_text(code_lock);
  ASSERT_TRUE(c.ok());
  b_automaton& a = *c.automaton;
  const sequential_netlist netlist(a);
  check_result r = symbolic_check(a, 0, property_kind::always_false, run_control{});
  const std::string path = scratch_path("code_lock.rst");
  ASSERT_TRUE(write_witness_report(path, netlist, 0, property_kind::always_false, r, 0));
  EXPECT_EQ(check_testing::read_file(path),
            "CHECK PROPERTY: open IS ALWAYS FALSE\n\nPATH: 1\n"
            "- b  ---> not open ::\n- not b  ---> not open ::\n- b  ---> not open ::\n"
            "- not b  ---> open ::\n\n-----------------------------------------------\n"
            "EXPLORATION TERMINATED IN 0 SECONDS, COVERING 4 REAL STATES:\n"
            "   ==> FINDING 1 BAD CASES... \n");
  ASSERT_TRUE(write_backtrack_report(path, netlist, 0, r));
  const std::string backtrack = check_testing::read_file(path);
  EXPECT_EQ(backtrack.rfind(
                "CHECK PROPERTY: open IS ALWAYS FALSE (by backtrack approach)\n\nPATH: 1\n", 0),
            0u);
  EXPECT_NE(backtrack.find("\ninitial state reached: it exists a way"), std::string::npos);
}

TEST(symbolic_engine, bounds_end_with_an_unknown_verdict_and_a_reason) {
  blif_circuit c = check_testing::load_blif_text(code_lock);
  ASSERT_TRUE(c.ok());
  b_automaton& a = *c.automaton;

  std::atomic<bool> stop{true};
  run_control stopped;
  stopped.stop = &stop;
  const sequential_netlist netlist(a);
  symbolic_engine engine(netlist);
  check_result r = engine.check(0, property_kind::exists_true, stopped);
  EXPECT_EQ(r.verdict, verdict_kind::unknown);
  EXPECT_EQ(r.stopped_by, stop_reason::interrupted);
  // A stopped traversal goes on at the next question.
  r = engine.check(0, property_kind::exists_true, run_control{});
  EXPECT_EQ(r.verdict, verdict_kind::holds);

  symbolic_params tiny;
  tiny.node_limit = 3;
  symbolic_engine small(netlist, tiny);
  r = small.check(0, property_kind::always_false, run_control{});
  EXPECT_EQ(r.verdict, verdict_kind::unknown);
  EXPECT_EQ(r.stopped_by, stop_reason::node_limit);
  const std::string path = scratch_path("unknown.rst");
  ASSERT_TRUE(write_witness_report(path, netlist, 0, property_kind::always_false, r, 0));
  EXPECT_EQ(check_testing::read_file(path),
            "CHECK PROPERTY: open IS ALWAYS FALSE\n\nSTOPPED BY THE NODE LIMIT\n");
}

// The programs refuse a circuit whose tables read each other in a loop before any
// check; a library caller asking anyway gets an unknown verdict that says why.
TEST(symbolic_engine, a_combinational_loop_gives_an_unknown_verdict_and_a_reason) {
  std::ostringstream log;
  blif_circuit c = read_blif_text(
      ".model loop\n.inputs x\n.outputs y\n.names x b y\n11 1\n.names y b\n1 1\n.end\n",
      "loop.blif", log, check_testing::quiet_sink());
  ASSERT_TRUE(c.ok());
  c.automaton->sort();
  for (property_kind kind : {property_kind::always_false, property_kind::exists_true}) {
    const check_result r = symbolic_check(*c.automaton, 0, kind, run_control{});
    EXPECT_EQ(r.verdict, verdict_kind::unknown);
    EXPECT_EQ(r.stopped_by, stop_reason::combinational_loop);
    EXPECT_TRUE(r.stop_text() == "combinational loop through b" ||
                r.stop_text() == "combinational loop through y")
        << r.stop_text();
  }
}

// y copies the input a through 40,000 tables in a row: deeper than the call stack
// would allow one frame per table.
TEST(symbolic_engine, a_chain_of_tables_deeper_than_the_call_stack) {
  blif_circuit c = check_testing::load_blif_text(check_testing::table_chain_blif(40'000, "1 1"));
  ASSERT_TRUE(c.ok());
  const check_result r =
      symbolic_check(*c.automaton, 0, property_kind::exists_false, run_control{});
  EXPECT_EQ(r.verdict, verdict_kind::holds) << r.stop_text();
}

}  // namespace

namespace {

// Every answer of an engine on every output, as "verdict depth" words.
std::string all_answers(symbolic_engine& engine, b_automaton& a) {
  std::string text;
  for (int k = 0; k < a.nb_outputs(); ++k)
    for (property_kind kind : {property_kind::always_true, property_kind::always_false,
                               property_kind::exists_true, property_kind::exists_false}) {
      const check_result r = engine.check(k, kind, run_control{});
      text += std::to_string(static_cast<int>(r.verdict)) + " " +
              std::to_string(r.witness ? r.witness->depth() : 0) + "\n";
    }
  return text;
}

TEST(symbolic_engine, a_traversal_stopped_anywhere_goes_on_to_the_same_answers) {
  blif_circuit c = check_testing::load_blif_text(
      check_testing::read_file(std::string(QUORVANE_CIRCUITS_DIR) + "/iscas89/s641.blif"));
  ASSERT_TRUE(c.ok());
  b_automaton& a = *c.automaton;
  const sequential_netlist netlist(a);
  symbolic_engine fresh(netlist);
  const std::string expected = all_answers(fresh, a);

  // Deadlines a little later each time stop the building, the siftings and the
  // images at many points, inside operations too; each question goes on from there.
  symbolic_engine stopped(netlist);
  int stops = 0;
  for (auto wait = std::chrono::microseconds(200);; wait += wait / 4) {
    run_control control;
    control.deadline = std::chrono::steady_clock::now() + wait;
    const check_result r = stopped.check(0, property_kind::always_true, control);
    if (r.stopped_by == stop_reason::none) break;
    EXPECT_EQ(r.stopped_by, stop_reason::time_limit);
    ++stops;
  }
  EXPECT_GT(stops, 2);
  EXPECT_EQ(all_answers(stopped, a), expected);
  EXPECT_EQ(stopped.stats().complete, fresh.stats().complete);
  EXPECT_EQ(stopped.stats().reachable, fresh.stats().reachable);
  EXPECT_EQ(stopped.stats().depth, fresh.stats().depth);
}

// A run from the initial state answers at once, however long the whole traversal would
// take: s5378's takes minutes, its output n3104gat is 0 in the first clock.
TEST(symbolic_engine, a_shallow_run_answers_before_the_traversal_ends) {
  blif_circuit c = check_testing::load_blif_text(
      check_testing::read_file(std::string(QUORVANE_CIRCUITS_DIR) + "/iscas89/s5378.blif"));
  ASSERT_TRUE(c.ok());
  b_automaton& a = *c.automaton;
  const sequential_netlist netlist(a);
  symbolic_engine engine(netlist);
  const int n3104gat = output_index(a, "n3104gat");
  ASSERT_GE(n3104gat, 0);
  // No limit: only the test of each ring as it comes ends this check early.
  const check_result r = engine.check(n3104gat, property_kind::always_true, run_control{});
  EXPECT_EQ(r.verdict, verdict_kind::fails);
  ASSERT_TRUE(r.witness);
  EXPECT_EQ(r.witness->depth(), 1u);
  EXPECT_FALSE(engine.stats().complete);
}

}  // namespace
