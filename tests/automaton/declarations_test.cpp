/*
 * Checks how declared names become variable positions, how equations are stored and sorted, and
 * what happens to bad declarations. Most tests declare a small circuit through circuit_builder,
 * give it equations and then query the automaton, which is sorted as soon as it is first asked
 * for. Duplicate names leave an object that reports them, whereas lists of unequal length go to
 * the fatal path of the diagnostics sink.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "circuit_builder.h"

namespace {

TEST(declarations, LayoutGroupsLatchesThenInputsOutputsAndLocalsSortedByName) {
  // Inputs and outputs are given out of order on purpose: their positions follow the names, while
  // the latches keep the order of declaration.
  circuit_builder c({{"s0", "n0", 0}, {"s1", "n1", 1}}, {"b", "a"}, {"z", "y"}, {"t"});
  struct expected {
    const char* name;
    long index;
  } table[] = {{"s0", 0}, {"s1", 1}, {"n0", 2}, {"n1", 3}, {"a", 4},
               {"b", 5},  {"y", 6},  {"z", 7},  {"t", 8},  {"nowhere", -1}};
  // An undeclared name answers -1 instead of failing.
  for (const expected& e : table) EXPECT_EQ(c.idx(e.name), e.index) << e.name;
  EXPECT_TRUE(c.dec().layout_ok());
  b_automaton& a = c.automaton();
  EXPECT_EQ(a.nom_output(0), "y");
  EXPECT_EQ(a.nom_input(1), "b");
  EXPECT_EQ(a.state_vars_list(), (std::list<std::string>{"s0", "s1"}));
  EXPECT_EQ(a.next_state_vars_list(), (std::list<std::string>{"n0", "n1"}));
  // Two latches, two inputs, two outputs and one local make 7. The next-state variables n0 and n1
  // have positions of their own but are not part of this sum.
  EXPECT_EQ(a.nb_state_vars() + a.nb_inputs() + a.nb_outputs() + a.nb_locals(), 7);
}

TEST(declarations, CombinationalCircuitStartsWithTheInputs) {
  circuit_builder c({}, {"a"}, {"z"});
  EXPECT_EQ(c.idx("a"), 0);
  b_automaton& a = c.automaton();
  EXPECT_TRUE(a.initial_values.empty());
  // Without latches the initial state is an empty conjunction, the constant one.
  EXPECT_EQ(a.bdd_etat_init(), c.m().Bdd_one());
}

TEST(declarations, PositionsOutOfRangeAnswerAQuestionMark) {
  circuit_builder c({}, {"a"}, {"z"});
  b_automaton& a = c.automaton();
  // A pointer to the member function lets one loop probe both accessors. With a single input and
  // output, 1 is the first position past the end.
  struct probe {
    std::string (b_automaton::*name)(int) const;
    int k;
    const char* message;
  } probes[] = {
      {&b_automaton::nom_output, 1, "dans b_automaton::nom_output() : indice hors limite !\n"},
      {&b_automaton::nom_input, 1, "dans b_automaton::nom_input() : indice hors limite !\n"},
      {&b_automaton::nom_output, -1, "dans b_automaton::nom_output() : indice hors limite !\n"}};
  for (const probe& p : probes) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ((a.*p.name)(p.k), "?");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), p.message);
  }
}

TEST(declarations, NextStateAndOutputEquationsAreKept) {
  circuit_builder c({{"s", "n", 0}}, {"a"}, {"z"}, {"t"});
  c.eq("t", c.AND(c.var("a"), c.var("s")));
  c.eq("n", c.NOT(c.var("t")));
  c.eq("z", c.var("t"));
  const Bddexpressionwood& wood = *c.automaton().wood_associee();
  // Next states and outputs carry user type 1 and locals 0, although eq() passes the same
  // arguments for each of them.
  EXPECT_EQ(wood.equation(c.idx("n"))->getUserType(), 1);
  EXPECT_EQ(wood.equation(c.idx("z"))->getUserType(), 1);
  EXPECT_EQ(wood.equation(c.idx("t"))->getUserType(), 0);
  EXPECT_EQ(c.automaton().bdd_exp_ident_associe("t"), c.AND(c.var("a"), c.var("s")));
  EXPECT_EQ(c.automaton().bdd_exp_ident_associe("a"), bdd());  // no equation
}

TEST(declarations, SortFindsLoopsAndDatesAgainWhenCalledTwice) {
  circuit_builder loop({}, {"i"}, {"z"}, {"a", "b"});
  loop.eq("a", loop.AND(loop.var("b"), loop.var("i")));
  loop.eq("b", loop.var("a"));
  loop.eq("z", loop.var("a"));
  // a reads b and b reads a. Building the automaton has already sorted once, so both calls here
  // are repeats and must still report the loop.
  EXPECT_FALSE(loop.automaton().sort().empty());
  EXPECT_FALSE(loop.automaton().sort().empty());

  circuit_builder clean({}, {"i"}, {"z"}, {"t"});
  clean.eq("t", clean.NOT(clean.var("i")));
  clean.eq("z", clean.var("t"));
  EXPECT_TRUE(clean.automaton().sort().empty());
  EXPECT_TRUE(clean.automaton().sort().empty());
  // t comes before z because z reads it; repeated sorts must not append the signals a second time.
  EXPECT_EQ(clean.automaton().wood_associee()->latest_sort(),
            (std::list<long>{clean.idx("t"), clean.idx("z")}));
}

TEST(declarations, NamesDeclaredTwiceAreReportedInsteadOfShiftingTheLayout) {
  struct shape {
    const char* what;
    std::vector<latch_decl> latches;
    std::set<std::string> inputs, outputs, locals;
    std::vector<std::string> duplicated;
  } shapes[] = {
      {"latch output is an output", {{"q", "d", 0}}, {"a"}, {"q"}, {}, {"q"}},
      {"shift register", {{"q1", "d", 0}, {"q2", "q1", 0}}, {"d"}, {"z"}, {}, {"d", "q1"}},
      {"two latches on one signal", {{"q1", "d", 0}, {"q2", "d", 1}}, {"a"}, {"z"}, {"d"},
       {"d"}},
      {"input is also a local", {}, {"a", "b"}, {"z"}, {"b", "t"}, {"b"}},
  };
  for (const shape& s : shapes) {
    circuit_builder c(s.latches, s.inputs, s.outputs, s.locals);
    EXPECT_FALSE(c.dec().layout_ok()) << s.what;
    EXPECT_EQ(c.dec().duplicated_names(), s.duplicated) << s.what;
    // A refused layout creates no variables, so var() and eq() have nothing to work on in such a
    // circuit.
    EXPECT_EQ(c.m().Variables_number(), 0) << s.what;
  }
}

TEST(declarationsDeathTest, ListsOfUnequalLengthEndTheProcess) {
  std::list<std::string> states{"s"}, nexts;
  std::set<std::string> none;
  // The default ending is a real exit with status 1, so the constructor runs in a child process.
  // The message is a regular expression, hence the escaped parentheses.
  EXPECT_EXIT(b_autom_dec(states, nexts, none, none, none), ::testing::ExitedWithCode(1),
              "Parameters error in b_autom_dec::b_autom_dec\\(sets\\)");
}

// The caller's sink hears the caller error, and its fatal hook decides what follows.
TEST(declarations, ListsOfUnequalLengthGoToTheSinkHandedIn) {
  std::ostringstream err;
  diag_sink sink;
  sink.stream = &err;
  // Throwing from the hook leaves the constructor before the process would end, so the test can go
  // on and read the stream.
  sink.on_fatal = [](const std::string& text) { throw std::runtime_error(text); };
  using names = std::vector<std::string>;
  EXPECT_THROW(b_autom_dec(names{"s"}, names{}, names{}, names{}, names{}, sink),
               std::runtime_error);
  EXPECT_NE(err.str().find("Parameters error in b_autom_dec"), std::string::npos);
}

}  // namespace
