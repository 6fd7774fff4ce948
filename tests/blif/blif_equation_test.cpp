// Equation building: the function of each cover, the latch initial values, and the
// tables and latch lines that the reader must refuse.
#include <gtest/gtest.h>

#include <functional>

#include "blif_test_support.h"

namespace {

// A circuit with inputs a and b, one output y defined by `table`, and a local x.
std::string with_table(const std::string& table) {
  // The table of x comes after the tested one, so a table without rows is followed by another
  // .names and not by .end. Inputs a and b are declared even when the table reads just one of them
  // or none.
  return ".model m\n.inputs a b\n.outputs y\n" + table + ".names a x\n1 1\n.end\n";
}

// `expected` is a function and not a ready bdd because the bdd must be built in the manager of the
// circuit, which exists only once the text has been read.
struct cover_case {
  const char* what;
  const char* table;
  const char* defined;
  std::function<bdd(bddpp_manager&)> expected;
};

bdd var(bddpp_manager& m, const char* name) { return m.Bdd_var_by_name(name); }

TEST(BlifEquation, CoversGiveTheirFunctions) {
  // Off rows list where y is 0: 1- 0 and -1 0 together make y 0 when a or b is 1, so y is NOT (a
  // OR b). A row shorter than the inputs leaves the rest free: the lone 1 under a b y gives y = a.
  const cover_case cases[] = {
      {"on rows", ".names a b y\n11 1\n0- 1\n", "y",
       [](bddpp_manager& m) {
         return m.Bdd_or(m.Bdd_and(var(m, "a"), var(m, "b")), m.Bdd_not(var(m, "a")));
       }},
      {"one off row", ".names a b y\n11 0\n", "y",
       [](bddpp_manager& m) { return m.Bdd_not(m.Bdd_and(var(m, "a"), var(m, "b"))); }},
      {"off rows", ".names a b y\n1- 0\n-1 0\n", "y",
       [](bddpp_manager& m) { return m.Bdd_not(m.Bdd_or(var(m, "a"), var(m, "b"))); }},
      {"spaces carry no meaning", ".names a b y\n1 1 1\n", "y",
       [](bddpp_manager& m) { return m.Bdd_and(var(m, "a"), var(m, "b")); }},
      {"short row has no output value", ".names a b y\n1\n", "y",
       [](bddpp_manager& m) { return var(m, "a"); }},
      {"output value - is an on row", ".names a b y\n01 -\n", "y",
       [](bddpp_manager& m) { return m.Bdd_and(m.Bdd_not(var(m, "a")), var(m, "b")); }},
      {"constant one", ".names y\n1\n", "y", [](bddpp_manager& m) { return m.Bdd_one(); }},
      {"constant zero by row", ".names y\n0\n", "y", [](bddpp_manager& m) { return m.Bdd_zero(); }},
      {"constant zero without rows", ".names y\n", "y",
       [](bddpp_manager& m) { return m.Bdd_zero(); }},
      {"two names without rows", ".names a y\n", "y",
       [](bddpp_manager& m) { return m.Bdd_zero(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const recorded_read r = read_text(with_table(c.table));
    ASSERT_TRUE(r.circuit.ok()) << r.err;
    b_automaton& a = *r.circuit.automaton;
    // Both sides belong to one manager, where equal functions are equal bdds, so the way
    // `expected` builds its function does not matter.
    EXPECT_TRUE(a.bdd_exp_ident_associe(c.defined) == c.expected(*a.manager_associe()));
  }
}

TEST(BlifEquation, EquationsAreUndated) {
  const recorded_read r = read_text(with_table(".names a b y\n11 1\n"));
  ASSERT_TRUE(r.circuit.ok());
  Bddexpressionwood* w = r.circuit.automaton->wood_associee();
  EXPECT_EQ(w->nb_level, 0);
  // Goes over the whole wood, so the equation of the local x is checked along with that of y.
  for (int i = 0; i < w->exp_number(); ++i) EXPECT_EQ(w->exp(i)->early_date, 0);
}

TEST(BlifEquation, LatchInitialValuesByStateIndex) {
  // Latches are declared in the order q1, q2, q3 with the values 1, 0, 1. State index follows that
  // order: q2 has index 1, and initial_values[1] is its 0.
  const recorded_read r = read_text(
      ".model m\n.inputs a\n.outputs y\n.latch n1 q1 1\n.latch n2 q2 0\n.latch n3 q3 1\n"
      ".names a n1\n1 1\n.names q1 n2\n1 1\n.names q2 n3\n1 1\n.names q3 y\n1 1\n.end\n");
  ASSERT_TRUE(r.circuit.ok()) << r.err;
  EXPECT_EQ(r.circuit.automaton->initial_values, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(r.circuit.dec->ident_associe("q2"), 1);
}

struct refused_case {
  const char* what;
  const char* text;
  const char* alert;
};

TEST(BlifEquation, RefusedTablesAndLatchLinesFailTheRead) {
  // The row 111 is refused because .names a b leaves room for one input and one output value, two
  // characters at most.
  const refused_case cases[] = {
      {"row longer than the names", ".model m\n.inputs a\n.outputs b\n.names a b\n111\n.end\n",
       "error in blif definition about \"b\" variable"},
      {"mixed on and off rows", ".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1\n00 0\n.end\n",
       "PARSING ERROR: table mixes rows of output 0 and 1 !\n --> Found Signal: \"y\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_refused(c.text, c.alert);
  }
}

}  // namespace
