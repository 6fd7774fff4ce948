// Latches that may start with either value, invariant constraints and outputs that no table
// defines, on small circuits whose verdicts are known: every check of every engine of the
// registry gives them, every witness replays, keeps the constraints, starts where it must and
// ends on a transition that shows what its check looks for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <list>
#include <string>
#include <vector>

#include "app/engine_dispatch.h"
#include "app/engine_registry.h"
#include "automaton/b_automaton.h"
#include "automaton/property_target.h"
#include "check/check_facts.h"
#include "circuit_loader.h"
#include "netlist/sequential_netlist.h"
#include "netlist/trace_replay.h"

namespace {

constexpr int any = -1;  // a witness may start with either value

struct circuit_case {
  const char* name;
  const char* blif;
  std::vector<std::string> any_start;
  std::vector<std::string> constraints;
  // Verdicts on output z: always-true, always-false, exists-true, exists-false.
  bool holds[4];
  // The value a witness of always-false / exists-true, and of always-true / exists-false,
  // must give latch s in its first state (any: either).
  int start_when_one;
  int start_when_zero;
};

const circuit_case cases[] = {
    // s turns 1 for good once a is 1; the constraint keeps a at 0, so s never does.
    {"constraint_cuts_the_only_path",
     ".model m\n.inputs a\n.outputs z\n.latch n s 0\n.names s a n\n1- 1\n-1 1\n"
     ".names s z\n1 1\n.names a c\n0 1\n.end\n",
     {}, {"c"}, {false, true, false, true}, any, any},
    // z copies input a, which the constraint alone fixes at 1.
    {"constraint_on_an_input_only", ".model m\n.inputs a b\n.outputs z\n.names a b z\n1- 1\n.end\n",
     {}, {"a"}, {true, false, true, false}, any, any},
    // The constraint is an input that z does not read: the checks must still decide it.
    {"constraint_on_an_input_the_output_does_not_read",
     ".model m\n.inputs a b\n.outputs z\n.names a z\n1 1\n.end\n", {}, {"b"},
     {false, false, true, true}, any, any},
    // s keeps its value: z is 1 only in runs that start with s at 1.
    {"open_latch_decides_the_output",
     ".model m\n.inputs a\n.outputs z\n.latch n s 0\n.names s n\n1 1\n.names s z\n1 1\n.end\n",
     {"s"}, {},
     {false, false, true, true}, 1, 0},
    // Nothing counts from s at 0; from s at 1, t follows a, and z shows t.
    {"open_latch_and_constraint",
     ".model m\n.inputs a\n.outputs z\n.latch n s 0\n.latch u t 0\n.names s n\n1 1\n"
     ".names a u\n1 1\n.names t z\n1 1\n.names s c\n1 1\n.end\n",
     {"s"}, {"c"}, {false, false, true, true}, 1, 1},
    // A constraint that is never 1: there is no transition at all.
    {"no_transition_counts", ".model m\n.inputs a\n.outputs z\n.names a z\n1 1\n.names c\n.end\n",
     {}, {"c"}, {true, true, false, false}, any, any},
    // No table defines z, which y reads: y sees a free value, z itself has none.
    {"undefined_output_read_by_a_table",
     ".model m\n.inputs a\n.outputs z y\n.names z a y\n11 1\n.end\n", {}, {},
     {false, false, false, false}, any, any},
    // The same through a latch: the table that reads z feeds the next state.
    {"undefined_output_read_into_a_latch",
     ".model m\n.inputs a\n.outputs z y\n.latch n s 0\n.names z a n\n11 1\n.names s y\n1 1\n"
     ".end\n",
     {}, {}, {false, false, false, false}, any, any},
    // Input a has a table too, with no rows: it is 0, whatever the input would be.
    {"input_defined_by_an_empty_table",
     ".model m\n.inputs a\n.outputs z\n.names a\n.names a z\n1 1\n.end\n", {}, {},
     {false, true, false, true}, any, any},
    // Input a copies input b by its table, so s, which latches a and not b, stays 0.
    {"input_defined_by_a_table_into_a_latch",
     ".model m\n.inputs a b\n.outputs z\n.latch n s 0\n.names b a\n1 1\n"
     ".names a b n\n10 1\n.names s z\n1 1\n.end\n",
     {}, {}, {false, true, false, true}, any, any},
};

struct asked {
  check_kind kind;
  int verdict_place;  // into circuit_case::holds
};
const asked questions[] = {
    {check_kind::always_true, 0},     {check_kind::always_false, 1},
    {check_kind::exists_true, 2},     {check_kind::exists_false, 3},
    {check_kind::exh_exists_true, 2}, {check_kind::exh_exists_false, 3},
    {check_kind::backward_always_false, 1},
};

TEST(constrained_circuits, every_engine_gives_the_known_verdicts_and_runs) {
  const std::string rst = ::testing::TempDir() + "/constrained_" + std::to_string(getpid()) + ".rst";
  for (const engine_entry& engine : engine_registry()) {
    for (const circuit_case& c : cases) {
      blif_circuit loaded = check_testing::load_blif_text(c.blif, c.any_start, c.constraints);
      ASSERT_TRUE(loaded.ok()) << c.name;
      b_automaton& a = *loaded.automaton;
      std::list<std::string> names;
      int z = -1;
      for (int k = 0; k < a.nb_outputs(); ++k) {
        names.push_back(a.nom_output(k));
        if (names.back() == "z") z = k;
      }
      ASSERT_GE(z, 0) << c.name;
      engine_dispatch dispatch(engine);
      const sequential_netlist& netlist = dispatch.netlist_for(a);
      for (const asked& q : questions) {
        SCOPED_TRACE(std::string(engine.name) + " " + c.name + " " + facts_of(q.kind).option);
        const check_result r = dispatch.run(q.kind, rst, &a, names, z, check_params{});
        const bool holds = c.holds[q.verdict_place];
        ASSERT_EQ(r.verdict, holds ? verdict_kind::holds : verdict_kind::fails) << r.stop_text();
        if (!r.witness) continue;
        EXPECT_EQ(replay_trace(netlist, *r.witness), "");
        const property_kind p = facts_of(q.kind).property;
        ASSERT_FALSE(r.witness->steps.empty());
        EXPECT_TRUE(shows_target(p, r.witness->steps.back().outputs[static_cast<std::size_t>(z)]));
        const bool looks_for_one = p == property_kind::always_false || p == property_kind::exists_true;
        const int start = looks_for_one ? c.start_when_one : c.start_when_zero;
        if (start != any) {
          ASSERT_EQ(r.witness->steps.front().state.size(), static_cast<std::size_t>(a.nb_state_vars()));
          EXPECT_EQ(r.witness->steps.front().state[0], start);
        }
      }
    }
  }
}

}  // namespace
