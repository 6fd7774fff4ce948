// Verdicts and witnesses of the SAT engine on small circuits chosen for what
// each search must get right: runs longer than the first BMC bound, proofs
// that need a strengthened invariant, outputs without a value, and signals no
// table defines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netlist/sequential_netlist.h"
#include "automaton/b_automaton.h"
#include "circuit_loader.h"
#include "random_circuit.h"
#include "reference_model.h"
#include "sat/sat_check.h"
#include "swap_pair.h"

namespace {

using check_testing::load_blif_text;
using sat_fixtures::swap_pair;

// A 4-bit counter that counts when `en` is 1; `top` is 1 at 15, `late` at 13.
const char* const counter4 = R"(.model counter4
.inputs en
.outputs top late
.latch n0 c0 0
.latch n1 c1 0
.latch n2 c2 0
.latch n3 c3 0
.names en c0 n0
10 1
01 1
.names en c0 c1 n1
110 1
0-1 1
-01 1
.names en c0 c1 c2 n2
1110 1
0--1 1
-0-1 1
--01 1
.names en c0 c1 c2 c3 n3
11110 1
0---1 1
-0--1 1
--0-1 1
---01 1
.names c0 c1 c2 c3 top
1111 1
.names c0 c1 c2 c3 late
1011 1
.end
)";

// `ghost` has no table; `seen` reads the signal `floating` that no table
// defines; the latch `s` takes its next value from `wild`, which no table defines.
const char* const undefined_signals = R"(.model undefined
.inputs x
.outputs ghost seen held
.latch wild s 0
.names x floating seen
11 1
.names s held
1 1
.end
)";

struct verdict_case {
  const char* circuit;
  const char* output;
  property_kind kind;
  verdict_kind expected;
  std::size_t witness_depth;  // 0: no witness expected
};

std::string kind_name(property_kind k) {
  switch (k) {
    case property_kind::always_true: return "always_true";
    case property_kind::always_false: return "always_false";
    case property_kind::exists_true: return "exists_true";
    case property_kind::exists_false: return "exists_false";
  }
  return "?";
}

TEST(sat_engine, verdicts_and_shortest_witnesses) {
  using pk = property_kind;
  const verdict_case cases[] = {
      // 15 clocks to reach 15: beyond the first BMC bound of 4 below, so the
      // proof engine finds the run and BMC shortens it.
      {counter4, "top", pk::always_false, verdict_kind::fails, 16},
      {counter4, "top", pk::exists_true, verdict_kind::holds, 16},
      {counter4, "late", pk::exists_true, verdict_kind::holds, 14},
      {counter4, "top", pk::always_true, verdict_kind::fails, 1},
      {counter4, "top", pk::exists_false, verdict_kind::holds, 1},
      {swap_pair, "both", pk::always_false, verdict_kind::holds, 0},
      {swap_pair, "both", pk::exists_true, verdict_kind::fails, 0},
      {swap_pair, "both", pk::exists_false, verdict_kind::holds, 1},
      // No table: no value, so "always" fails at once and "exists" never holds.
      {undefined_signals, "ghost", pk::always_false, verdict_kind::fails, 1},
      {undefined_signals, "ghost", pk::always_true, verdict_kind::fails, 1},
      {undefined_signals, "ghost", pk::exists_true, verdict_kind::fails, 0},
      {undefined_signals, "ghost", pk::exists_false, verdict_kind::fails, 0},
      // A signal read but never defined is free in every step, like an input.
      {undefined_signals, "seen", pk::exists_true, verdict_kind::holds, 1},
      {undefined_signals, "seen", pk::always_false, verdict_kind::fails, 1},
      // A latch input without a table takes any value: s can be 1 from clock 2.
      {undefined_signals, "held", pk::exists_true, verdict_kind::holds, 2},
      {undefined_signals, "held", pk::always_false, verdict_kind::fails, 2},
  };
  sat_params params;
  params.bmc_depth = 4;
  std::string bugs;
  params.report_bug = [&](const std::string& what) { bugs += what + "\n"; };
  for (const verdict_case& c : cases) {
    blif_circuit loaded = load_blif_text(c.circuit);
    ASSERT_TRUE(loaded.ok());
    b_automaton& a = *loaded.automaton;
    int output = -1;
    for (int k = 0; k < a.nb_outputs(); ++k)
      if (a.nom_output(k) == c.output) output = k;
    ASSERT_GE(output, 0) << c.output;
    const check_result r = sat_check(a, output, c.kind, run_control{}, params);
    const std::string where = std::string(c.output) + " " + kind_name(c.kind);
    EXPECT_EQ(r.verdict, c.expected) << where << " " << r.stop_text();
    EXPECT_EQ(r.witness ? r.witness->depth() : 0u, c.witness_depth) << where;
  }
  EXPECT_EQ(bugs, "");
}

TEST(sat_engine, one_engine_answers_every_question_of_a_circuit) {
  blif_circuit loaded = load_blif_text(counter4);
  ASSERT_TRUE(loaded.ok());
  sat_params params;
  params.bmc_depth = 2;
  const sequential_netlist netlist(*loaded.automaton);
  sat_engine engine(netlist, params);
  // Asked in an order where later questions reuse the frames of earlier ones.
  EXPECT_EQ(engine.check(0, property_kind::exists_true, run_control{}).verdict, verdict_kind::holds);
  EXPECT_EQ(engine.check(1, property_kind::always_false, run_control{}).verdict, verdict_kind::fails);
  const check_result again = engine.check(1, property_kind::exists_true, run_control{});
  ASSERT_TRUE(again.witness);
  EXPECT_EQ(again.witness->depth(), 16u);
}

TEST(sat_engine, a_passed_deadline_gives_unknown) {
  blif_circuit loaded = load_blif_text(counter4);
  ASSERT_TRUE(loaded.ok());
  run_control past;
  past.deadline = std::chrono::steady_clock::now();
  const check_result r = sat_check(*loaded.automaton, 0, property_kind::always_false, past, {});
  EXPECT_EQ(r.verdict, verdict_kind::unknown);
  EXPECT_EQ(r.stopped_by, stop_reason::time_limit);
}

// y inverts the input a through 60,000 tables in a row: the graph is built without
// one call frame per table.
TEST(sat_engine, a_chain_of_tables_deeper_than_the_call_stack) {
  blif_circuit loaded = load_blif_text(check_testing::table_chain_blif(60'000, "0 1"));
  ASSERT_TRUE(loaded.ok());
  const check_result r =
      sat_check(*loaded.automaton, 0, property_kind::always_true, run_control{}, {});
  EXPECT_EQ(r.verdict, verdict_kind::fails) << r.stop_text();
}

// The SAT engine with no BMC before its proof engine, which then finds the runs itself; its
// internal errors are collected in `bugs`.
struct proof_engine_alone {
  explicit proof_engine_alone(const sequential_netlist& netlist)
      : engine(netlist, params(bugs)) {}
  static sat_params params(std::string& bugs) {
    sat_params p;
    p.bmc_depth = 0;
    p.report_bug = [&bugs](const std::string& what) { bugs += what + "\n"; };
    return p;
  }
  std::string bugs;
  sat_engine engine;
};

// An n-bit counter that counts when `en` is 1; `top` is 1 when every bit is.
std::string counter_blif(int bits) {
  std::string blif = ".model counter\n.inputs en\n.outputs top\n";
  for (int k = 0; k < bits; ++k)
    blif += ".latch n" + std::to_string(k) + " c" + std::to_string(k) + " 0\n";
  // carry_k: en and the bits below k are all 1; n_k = c_k xor carry_k.
  blif += ".names en carry0\n1 1\n";
  for (int k = 0; k < bits; ++k) {
    const std::string c = "c" + std::to_string(k), carry = "carry" + std::to_string(k);
    blif += ".names " + carry + " " + c + " n" + std::to_string(k) + "\n10 1\n01 1\n";
    blif += ".names " + carry + " " + c + " carry" + std::to_string(k + 1) + "\n11 1\n";
  }
  blif += ".names";
  for (int k = 0; k < bits; ++k) blif += " c" + std::to_string(k);
  blif += " top\n" + std::string(static_cast<std::size_t>(bits), '1') + " 1\n.end\n";
  return blif;
}

// The proof engine alone reaches a counter's top value 255 clocks away: the states that
// lead there are pushed on from frame to frame until they meet the initial state, so the
// run is found with far fewer frames than clocks, replays, and BMC then gives the
// shortest.
TEST(sat_engine, the_proof_engine_finds_runs_longer_than_its_frames) {
  blif_circuit loaded = load_blif_text(counter_blif(8));
  ASSERT_TRUE(loaded.ok());
  const sequential_netlist netlist(*loaded.automaton);
  proof_engine_alone alone(netlist);
  const check_result r = alone.engine.check(0, property_kind::always_false, run_control{});
  ASSERT_EQ(r.verdict, verdict_kind::fails) << r.stop_text();
  ASSERT_TRUE(r.witness);
  EXPECT_EQ(r.witness->depth(), 256u);
  EXPECT_LT(alone.engine.proof_frames(), 128) << "frames";
  EXPECT_EQ(alone.bugs, "");
}

// With no BMC before it, the proof engine finds the runs itself: its verdicts on the random
// circuits of the differential suite are the reference's, and no answer fails its own check.
TEST(sat_engine, the_proof_engine_without_bmc_agrees_with_the_reference) {
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    const std::string blif = reference::random_blif(seed);
    reference::circuit rc;
    std::string error;
    ASSERT_TRUE(reference::parse_blif(blif, rc, error)) << error;
    const reference::machine ref(rc);
    blif_circuit loaded = load_blif_text(blif);
    ASSERT_TRUE(loaded.ok());
    const sequential_netlist netlist(*loaded.automaton);
    proof_engine_alone alone(netlist);
    sat_engine& engine = alone.engine;
    for (int k = 0; k < netlist.output_count(); ++k) {
      const reference::output_summary expected = ref.summary(netlist.output_name(k));
      EXPECT_EQ(engine.check(k, property_kind::always_true, run_control{}).verdict,
                expected.always_true() ? verdict_kind::holds : verdict_kind::fails)
          << "seed " << seed << "\n" << blif;
      EXPECT_EQ(engine.check(k, property_kind::exists_true, run_control{}).verdict,
                expected.exists_true() ? verdict_kind::holds : verdict_kind::fails)
          << "seed " << seed << "\n" << blif;
    }
    EXPECT_EQ(alone.bugs, "") << "seed " << seed;
  }
}

}  // namespace
