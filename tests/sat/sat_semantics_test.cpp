// Latches that may start with either value and invariant constraints, as the SAT engine must
// take them: both searches (BMC and the proof engine) explore every start, take no transition
// where a constraint is 0, and a witness's first state shows the start it chose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automaton/b_automaton.h"
#include "circuit_loader.h"
#include "sat/sat_check.h"

namespace {

// q keeps its value forever; p (p1 p0) goes 0, 1, 3 and stays at 3; `ok` is 0 at 3.
const char* const hold_and_count = R"(.model hold
.inputs x
.outputs q_out three ok
.latch q q 0
.latch n0 p0 0
.latch n1 p1 0
.names p0 p1 n0
00 1
10 1
11 1
.names p0 p1 n1
10 1
01 1
11 1
.names q q_out
1 1
.names p0 p1 three
11 1
.names p1 ok
0 1
.end
)";

int output_named(const b_automaton& a, const std::string& name) {
  for (int k = 0; k < a.nb_outputs(); ++k)
    if (a.nom_output(k) == name) return k;
  return -1;
}

struct semantics_case {
  bool q_any;
  bool constrained;
  const char* output;
  verdict_kind always_false;
  std::size_t depth;
};

void expect_verdicts(const std::vector<semantics_case>& cases) {
  for (int bmc_depth : {0, 4}) {
    sat_params params;
    params.bmc_depth = bmc_depth;
    std::string bugs;
    params.report_bug = [&](const std::string& what) { bugs += what + "\n"; };
    for (const semantics_case& row : cases) {
      blif_circuit loaded = check_testing::load_blif_text(hold_and_count);
      ASSERT_TRUE(loaded.ok());
      b_automaton& a = *loaded.automaton;
      if (row.q_any) a.initial_values[0] = b_automaton::any_initial_value;
      if (row.constrained)
        a.constraints.push_back(a.layout().output_var(output_named(a, "ok")));
      a.set_netlist(nullptr);  // the reader's netlist knows neither change
      const int out = output_named(a, row.output);
      const check_result r = sat_check(a, out, property_kind::always_false, run_control{}, params);
      const std::string where = std::string(row.output) + (row.q_any ? " q any" : "") +
                                (row.constrained ? " constrained" : "") + " bmc " +
                                std::to_string(bmc_depth);
      EXPECT_EQ(r.verdict, row.always_false) << where << " " << r.stop_text();
      EXPECT_EQ(r.witness ? r.witness->depth() : 0u, row.depth) << where;
      if (row.q_any && r.witness) {
        EXPECT_EQ(r.witness->steps.front().state[0], 1) << where;
      }
    }
    EXPECT_EQ(bugs, "");
  }
}

// Both searches (BMC and the proof engine alone) take no transition where a constraint is 0.
TEST(sat_semantics, constraints_with_and_without_bmc) {
  expect_verdicts({
      {false, false, "q_out", verdict_kind::holds, 0},
      {false, false, "three", verdict_kind::fails, 3},
      // No transition from 3 counts: no counted transition shows `three`.
      {false, true, "three", verdict_kind::holds, 0},
  });
}

// Both searches explore either start of q, and the witness starts as chosen.
TEST(sat_semantics, any_start_with_and_without_bmc) {
  expect_verdicts({
      {true, false, "q_out", verdict_kind::fails, 1},
      {true, true, "q_out", verdict_kind::fails, 1},
  });
}

}  // namespace
