// Names that belong to two groups: accepted shapes keep one variable per group
// through buffer equations; unsound shapes fail the read with a message.
#include <gtest/gtest.h>

#include "blif_test_support.h"

namespace {

// The name of the variable that the equation defining `name` reads, when it is a
// buffer of one variable.
std::string buffer_source(b_automaton& a, const std::string& name) {
  // Takes the function that defines `name` and gives the variable's name if that function is a
  // single variable. The text returned otherwise has spaces, so it equals no signal name used here
  // and shows up readably in a failed comparison.
  bddpp_manager& m = *a.manager_associe();
  const bdd rhs = a.bdd_exp_ident_associe(name);
  if (!m.Bdd_is_var(rhs)) return "<not a buffer>";
  return m.Name_var_by_bdd(rhs);
}

TEST(BlifGroups, DistinctNamesKeepTheLayout) {
  const recorded_read r = read_text(
      ".model m\n.inputs b a\n.outputs z y\n.latch n1 q1 0\n.latch n2 q2 1\n"
      ".names a q1 t\n11 1\n.names t n1\n1 1\n.names b n2\n1 1\n"
      ".names q2 y\n1 1\n.names t z\n0 1\n.end\n");
  ASSERT_TRUE(r.circuit.ok()) << r.err;
  const b_autom_dec& d = *r.circuit.dec;
  // With 2 latches and 2 inputs, states take 0 and 1, next states 2 and 3, inputs 4 and 5, outputs
  // 6 and 7, and locals follow. Latches keep their declared order, but inputs and outputs go by
  // name: the text declares b before a and z before y.
  const std::pair<const char*, long> expected[] = {{"q1", 0}, {"q2", 1}, {"n1", 2}, {"n2", 3}, {"a", 4},
                                                   {"b", 5},  {"y", 6},  {"z", 7},  {"t", 8}};
  for (const auto& [name, index] : expected) EXPECT_EQ(d.ident_associe(name), index) << name;
  EXPECT_EQ(r.circuit.automaton->nom_output(0), "y");
  // The text has five tables, for t, n1, n2, y and z, so a sixth equation would be a buffer that
  // distinct names do not need.
  EXPECT_EQ(r.circuit.automaton->wood_associee()->exp_number(), 5);  // no buffer added
}

TEST(BlifGroups, LatchOutputThatIsAlsoAPrimaryOutput) {
  const recorded_read r = read_text(
      ".model m\n.inputs a\n.outputs q\n.latch n q 1\n.names a q n\n1- 1\n-1 1\n.end\n");
  ASSERT_TRUE(r.circuit.ok()) << r.err;
  b_automaton& a = *r.circuit.automaton;
  ASSERT_EQ(a.nb_outputs(), 1);
  EXPECT_EQ(a.nom_output(0), "q");
  // The name q can stand for one variable only. The output keeps it, the state variable gets a
  // fresh name, and a buffer equation makes the output equal to the state.
  const std::string state = a.state_vars_list().front();
  EXPECT_NE(state, "q");
  // The first dot comes right after as many characters as q has, so the fresh name is a
  // one-character stem followed by a dotted ending.
  EXPECT_EQ(state.find_first_of("."), std::string("q").size());
  EXPECT_EQ(r.circuit.dec->ident_associe(state), 0);
  // Here n = 1 latch and p = 1 input, so the first output is at 2 * 1 + 1 = 3.
  EXPECT_EQ(r.circuit.dec->ident_associe("q"), 3);  // 2n + p: the output keeps its place
  EXPECT_EQ(buffer_source(a, "q"), state);
  EXPECT_EQ(a.initial_values, (std::vector<int>{1}));
}

TEST(BlifGroups, ShiftRegisterAndSharedLatchInputs) {
  // Next-state names clash in three ways here: n feeds both q1 and q3, q1 is a state that feeds
  // q2, and q4 feeds itself. The first use of n keeps its name; the other three next states need
  // fresh variables.
  const recorded_read r = read_text(
      ".model m\n.inputs d\n.outputs y\n"
      ".latch n q1 0\n.latch q1 q2 1\n.latch n q3 0\n.latch q4 q4 1\n"
      ".names d n\n1 1\n.names q2 q3 q4 y\n111 1\n.end\n");
  ASSERT_TRUE(r.circuit.ok()) << r.err;
  b_automaton& a = *r.circuit.automaton;
  EXPECT_EQ(a.state_vars_list(), (std::list<std::string>{"q1", "q2", "q3", "q4"}));
  const std::list<std::string> next = a.next_state_vars_list();
  // Needed before the four reads through the iterator below. Entry k of the list belongs to latch
  // k, so the order of those reads matters.
  ASSERT_EQ(next.size(), 4u);
  auto it = next.begin();
  EXPECT_EQ(*it++, "n");
  const std::string from_q1 = *it++;
  const std::string second_n = *it++;
  const std::string from_q4 = *it++;
  EXPECT_EQ(buffer_source(a, from_q1), "q1");
  EXPECT_EQ(buffer_source(a, second_n), "n");
  EXPECT_EQ(buffer_source(a, from_q4), "q4");
  // The fresh names carry a dot, which no name in this text has, so they cannot be mistaken for
  // declared signals.
  for (const auto& name : {from_q1, second_n, from_q4}) {
    EXPECT_NE(name.find('.'), std::string::npos) << name;
  }
  EXPECT_EQ(a.initial_values, (std::vector<int>{0, 1, 0, 1}));
}

TEST(BlifGroups, FreshNamesAvoidDeclaredWords) {
  // Latch q is also an output and so needs a fresh state name, but q.state, the name it would
  // otherwise get, is already an input. Taking it would merge the state with that input.
  const recorded_read r = read_text(
      ".model m\n.inputs q.state\n.outputs q\n.latch n q 0\n.names q n\n0 1\n.end\n");
  ASSERT_TRUE(r.circuit.ok()) << r.err;
  const std::string state = r.circuit.automaton->state_vars_list().front();
  EXPECT_NE(state, "q.state");
  EXPECT_NE(state, "q");
}

TEST(BlifGroups, UnsoundShapesFailTheRead) {
  // The last two cases differ in q being an output as well. A latch that drives an output is
  // accepted on its own, through a buffer that defines q; with a table for q there would be two
  // definitions, so the table must still be refused.
  const struct {
    const char* what;
    const char* text;
    const char* alert;
  } cases[] = {
      {"signal driven by two latches",
       ".model m\n.inputs a\n.latch a1 q 0\n.latch a2 q 1\n.names a a1\n1 1\n.names a a2\n0 1\n.end\n",
       "PARSING ERROR: signal driven by two latches !\n --> Found Signal: \"q\""},
      {"latch output that is a primary input",
       ".model m\n.inputs a q\n.latch n q 0\n.names a n\n1 1\n.end\n",
       "PARSING ERROR: latch output is also a primary input !\n --> Found Signal: \"q\""},
      {"latch output that a table defines",
       ".model m\n.inputs a\n.latch n q 0\n.names a n\n1 1\n.names a q\n1 1\n.end\n",
       "PARSING ERROR: latch output is also defined by a table !\n --> Found Signal: \"q\""},
      {"latch output that is a primary output and a table defines",
       ".model m\n.inputs a\n.outputs q\n.latch n q 0\n.names a n\n1 1\n.names a q\n1 1\n.end\n",
       "PARSING ERROR: latch output is also defined by a table !\n --> Found Signal: \"q\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_refused(c.text, c.alert);
  }
}

}  // namespace
