// The netlist of a circuit: its free signals, its loop policy, and the runs replayed on it,
// built from inputs alone or from inputs and the values of the free signals.
#include <gtest/gtest.h>

#include "automaton/circuit_builder.h"
#include "netlist/sequential_netlist.h"
#include "netlist/trace_replay.h"

namespace {

// Latch s takes the undefined latch input n; z = a AND f with f a local no
// table defines; y and g are outputs without a table, and g is read by w.
class free_signals : public ::testing::Test {
 protected:
  free_signals() : c({{"s", "n", 0}}, {"a"}, {"g", "w", "y", "z"}, {"f"}) {
    c.eq("z", c.AND(c.var("a"), c.var("f")));
    c.eq("w", c.var("g"));
  }
  circuit_builder c;
  const sequential_netlist& netlist() {
    if (!netlist_) netlist_ = std::make_unique<sequential_netlist>(c.automaton());
    return *netlist_;
  }

 private:
  std::unique_ptr<sequential_netlist> netlist_;
};

TEST_F(free_signals, AreTheUndefinedLatchInputsOutputsAndLocals) {
  // Layout: s 0, n 1, a 2, g 3, w 4, y 5, z 6, f 7.
  EXPECT_EQ(netlist().free_signals(), (std::vector<long>{1, 3, 5, 7}));
  // A free signal shows in a step's condition when a table reads it or it feeds a latch.
  std::vector<bool> shown;
  for (long k = 0; k < 4; ++k) shown.push_back(netlist().free_is_shown(k));
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true}));
  EXPECT_FALSE(netlist().output_has_value(0));  // g
  EXPECT_TRUE(netlist().output_has_value(3));   // z
  // Every table comes after the tables it reads.
  EXPECT_EQ(netlist().evaluation_order().size(), 2u);
}

// Tables reading each other in a loop are refused once, when the netlist is made, with a
// signal of the loop named; a chain far deeper than the call stack is no loop.
TEST(netlist_loops, AreRefusedNamingASignalOfTheLoop) {
  circuit_builder loop({}, {"a"}, {"y"}, {"p", "q"});
  loop.eq("p", loop.AND(loop.var("a"), loop.var("q")));
  loop.eq("q", loop.var("p"));
  loop.eq("y", loop.var("q"));
  try {
    sequential_netlist netlist(loop.automaton());
    FAIL() << "a loop was accepted";
  } catch (const combinational_loop& e) {
    const std::string what = e.what();
    EXPECT_TRUE(what == "combinational loop through p" || what == "combinational loop through q")
        << what;
  }

  const int depth = 60000;
  std::set<std::string> locals;
  for (int k = 0; k < depth; ++k) locals.insert("c" + std::to_string(k));
  circuit_builder chain({}, {"a"}, {"y"}, locals);
  chain.eq("c0", chain.var("a"));
  for (int k = 1; k < depth; ++k)
    chain.eq("c" + std::to_string(k), chain.NOT(chain.var("c" + std::to_string(k - 1))));
  chain.eq("y", chain.var("c" + std::to_string(depth - 1)));
  const sequential_netlist netlist(chain.automaton());
  EXPECT_EQ(netlist.evaluation_order().size(), static_cast<std::size_t>(depth) + 1);
}

TEST_F(free_signals, GiveValuesWhenTheRunFixesThem) {
  circuit_trace t;
  t.steps.resize(2);
  t.steps[0].inputs = {1};
  t.steps[0].free = {1, 1, 0, 1};  // n, g, y, f
  t.steps[1].inputs = {1};
  complete_trace(netlist(), t);
  // Outputs g, w, y, z: the outputs without a table have no value even when
  // given one; w reads g's free value.
  EXPECT_EQ(t.steps[0].outputs, (std::vector<std::int8_t>{2, 1, 2, 1}));
  EXPECT_EQ(t.steps[1].state, (std::vector<std::int8_t>{1}));  // from the free latch input
  EXPECT_EQ(t.steps[1].outputs, (std::vector<std::int8_t>{2, 2, 2, 2}));  // nothing fixed
  EXPECT_EQ(replay_trace(netlist(), t), "");

  circuit_trace changed = t;
  changed.steps[0].free[3] = 0;  // f = 0 makes z 0: the recorded outputs no longer match
  EXPECT_NE(replay_trace(netlist(), changed), "");
  changed.steps[0].free = {1, 1};
  EXPECT_EQ(replay_trace(netlist(), changed), "step 1: wrong number of free signals");
}

// Latch s may start with either value, t starts at 1; a transition counts only when the
// constraint c = a OR s is 1. A run's first state says where s starts, and a step where c
// is 0 is no step of the circuit.
TEST(replayed_runs, StartAsChosenAndKeepTheConstraints) {
  circuit_builder c({{"s", "n", b_automaton::any_initial_value}, {"t", "u", 1}}, {"a"}, {"z"},
                    {"c"});
  c.eq("n", c.XOR(c.var("s"), c.var("a")));
  c.eq("u", c.var("a"));
  c.eq("z", c.var("s"));
  c.eq("c", c.OR(c.var("a"), c.var("s")));
  c.automaton().constraints.push_back(c.idx("c"));
  const sequential_netlist netlist(c.automaton());
  ASSERT_TRUE(netlist.has_any_start());

  struct row {
    std::vector<std::int8_t> start;  // s, t
    std::int8_t a;
    const char* fault;
  };
  const row rows[] = {
      {{0, 1}, 1, ""},
      {{1, 1}, 0, ""},
      {{0, 1}, 0, "step 1: the constraint c does not hold"},
      {{1, 0}, 1, "step 1: the state differs from the one reached"},
  };
  for (const row& r : rows) {
    circuit_trace t;
    t.steps.resize(2);
    t.steps[0].state = r.start;
    t.steps[0].inputs = {r.a};
    t.steps[1].inputs = {1};
    circuit_trace completed = t;
    complete_trace(netlist, completed);
    // complete_trace keeps the chosen start of s and puts t where it must start.
    EXPECT_EQ(completed.steps[0].state, (std::vector<std::int8_t>{r.start[0], 1}));
    completed.steps[0].state = r.start;
    EXPECT_EQ(replay_trace(netlist, completed), r.fault);
  }
}

}  // namespace
