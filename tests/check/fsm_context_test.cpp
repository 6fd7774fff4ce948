/*
 * Tests a context that records a path as a start state followed by transitions: its printed form,
 * its state lookup, its last state and its copies. The fixture tests share one BDD manager with
 * three variables and finish with a garbage collection and an invariant check. The depth test
 * stands apart with its own manager.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "check/fsm_context.h"

namespace {

class fsm_context_test : public ::testing::Test {
 protected:
  // The order of creation shows in the expected text: the conjunction of a and not s prints as
  // "not s and a".
  void SetUp() override {
    s = m.New_var_last("s");
    a = m.New_var_last("a");
    z = m.New_var_last("z");
  }
  // Runs after the contexts local to the test body are gone, while s, a and z still hold their
  // nodes.
  void TearDown() override {
    m.Bdd_gc();
    EXPECT_TRUE(m.Bdd_check_invariants());
  }
  std::string printed(FSM_context& c, int show_states) {
    std::ostringstream os;
    c.print(os, show_states);
    return os.str();
  }
  FSM_context started() {
    FSM_context c;
    c.define_manager(&m);
    c.add_state(m.Bdd_not(s));
    return c;
  }

  // Declared before the bdd members so that it is destroyed after them.
  bddpp_manager m;
  bdd s, a, z;
};

TEST_F(fsm_context_test, prints_the_steps_of_a_path) {
  FSM_context c = started();
  EXPECT_EQ(printed(c, 0), "");
  EXPECT_EQ(printed(c, 1), "initial state: not s\n");
  c.add_trans(m.Bdd_and(a, m.Bdd_not(s)), z, s);
  // The zero output set prints as nothing between the arrow and "::".
  c.add_trans(m.Bdd_or(a, s), m.Bdd_zero(), m.Bdd_not(s));
  EXPECT_EQ(printed(c, 0),
            "- not s and a  ---> z ::\n"
            "- s or a  --->  ::\n");
  EXPECT_EQ(printed(c, 1),
            "initial state: not s\n"
            "- not s and a  ---> z :: with new state: s\n"
            "- s or a  --->  :: with new state: not s\n");
}

TEST_F(fsm_context_test, context_without_manager_prints_a_notice) {
  FSM_context c;
  EXPECT_EQ(printed(c, 0), "empty context ...\n");
}

// The lookup is inclusion in the union of the path's states: zero is found even on an empty path,
// and one is found once both not s and s are on it, though neither equals it.
TEST_F(fsm_context_test, knows_the_states_of_its_path) {
  FSM_context c;
  c.define_manager(&m);
  EXPECT_EQ(c.state_already_fund(m.Bdd_zero()), 1);
  EXPECT_EQ(c.state_already_fund(s), 0);
  c.add_state(m.Bdd_not(s));
  EXPECT_EQ(c.state_already_fund(m.Bdd_zero()), 1);
  EXPECT_EQ(c.state_already_fund(m.Bdd_not(s)), 1);
  EXPECT_EQ(c.state_already_fund(m.Bdd_one()), 0);
  c.add_trans(a, z, s);
  EXPECT_EQ(c.state_already_fund(m.Bdd_one()), 1);
  EXPECT_EQ(c.last_state(), s);
}

TEST_F(fsm_context_test, copies_are_independent) {
  FSM_context original = started();
  FSM_context copy = original;
  copy.add_trans(a, z, s);
  EXPECT_EQ(original.state_already_fund(s), 0);
  EXPECT_EQ(original.last_state(), m.Bdd_not(s));
  EXPECT_EQ(printed(original, 0), "");
  original = copy;
  // Assigning a context to itself must keep its path.
  original = original;
  EXPECT_EQ(printed(original, 0), "- a  ---> z ::\n");
}

}  // namespace

namespace {

// A path 300,000 steps long, shared by two contexts, goes without exhausting
// the stack when the last context holding it goes.
TEST(fsm_context_depth, a_very_long_path_is_released) {
  bddpp_manager m;
  bdd s = m.New_var_last("s");
  FSM_context c;
  c.define_manager(&m);
  c.add_state(s);
  for (int k = 0; k < 300000; ++k) c.add_trans(m.Bdd_one(), m.Bdd_zero(), s);
  FSM_context copy = c;
  // The path must survive here through copy. The later assignment to copy drops the last holder,
  // where a recursive release would go 300,000 calls deep.
  c = FSM_context();
  EXPECT_EQ(copy.last_state(), s);
  copy = FSM_context();
  EXPECT_TRUE(m.Bdd_check_invariants());
}

}  // namespace
