/*
 * Checks how a forest of equations stores, finds, copies and prints them, on small circuits built
 * with the fixture. Each case declares its variables first, because equations, readers and dates
 * are all looked up by variable index. Defining an equation also records it as a reader of the
 * variables in its function, and the cases follow those reader lists through replacement and
 * copying. Refusals are checked by their exact or partial text on stderr and by the forest staying
 * as it was.
 */
#include <memory>
#include <sstream>

#include "forest_fixture.h"

namespace {

using forest = forest_fixture;

// Capacity starts at 1 and doubles when full, so five variables take it through 2 and 4 to 8.
// Declaring a variable adds no equation.
TEST_F(forest, TablesGrowByDoublingAsVariablesAreDeclared) {
  EXPECT_EQ(wood.Nb_bdd_vars(), 0);
  EXPECT_EQ(wood.capacity, 1);
  declare({"a", "b", "c", "d", "e"});
  EXPECT_EQ(wood.Nb_bdd_vars(), 5);
  EXPECT_EQ(wood.capacity, 8);
  EXPECT_EQ(idx("a"), 0);
  EXPECT_EQ(idx("e"), 4);
  EXPECT_EQ(wood.exp_number(), 0);
}

TEST_F(forest, LearningRejectsEquationsWithoutAVariable) {
  declare({"a"});
  struct bad_case {
    bdd left;
    const char* message;
  } cases[] = {{m.Bdd_one(), "no left member in expression"},
               {bdd(), "no left member in expression"}};
  for (const bad_case& c : cases) {
    // Built by hand so that learn_expression itself meets the bad left member: a constant function
    // or a null handle, neither of which names a variable to file the equation under.
    auto e = std::make_unique<Bddexpression>("x", nullptr, bdd(), bdd(), 0);
    e->wood = &wood;
    e->abstraction = 0;
    e->bddvar = c.left;
    ::testing::internal::CaptureStderr();
    wood.learn_expression(std::move(e));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("INTERNAL ERROR in Bddexpressionwood::learn_expression():\n"), std::string::npos);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(wood.exp_number(), 0);
  }
  ::testing::internal::CaptureStderr();
  wood.learn_expression(nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "INTERNAL ERROR in Bddexpressionwood::learn_expression():\nno expression !!!\n\n");
}

TEST_F(forest, ReplacingAnEquationMovesItsReadersAndKeepsTheOldOneAlive) {
  declare({"a", "b", "x"});
  Bddexpression* first = eq("x", var("a"));
  EXPECT_EQ(wood.readers[idx("a")], std::vector<long>{idx("x")});
  Bddexpression* second = eq("x", var("b"));
  EXPECT_EQ(wood.exp_number(), 1);
  EXPECT_EQ(at("x"), second);
  EXPECT_TRUE(wood.readers[idx("a")].empty());
  EXPECT_EQ(wood.readers[idx("b")], std::vector<long>{idx("x")});
  EXPECT_EQ(first->name, "x");  // still valid: replaced equations are not freed early
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(wood.define("x", m.Bdd_one(), var("a"), 0, 0), nullptr);  // no variable: refused
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("no left member"), std::string::npos);
  EXPECT_EQ(at("x"), second);
  EXPECT_EQ(wood.exp_number(), 1);
}

TEST_F(forest, ExpCountsEquationsInIndexOrderAndReportsBadNumbers) {
  declare({"a", "b", "c", "p", "q", "r", "s", "t"});
  eq("t", var("a"));
  eq("p", var("b"));
  eq("q", var("c"));
  // Numbers follow variable index, not order of definition: p (3) is number 0 and t (7) is number
  // 2, though t was defined first. Number 3 is one past the end, and the message lists the
  // variable indices that have equations.
  EXPECT_EQ(wood.exp(0), at("p"));
  EXPECT_EQ(wood.exp(2), at("t"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(wood.exp(3), nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ERROR in Bddexpressionwood::exp(): 3 bad number ...\npossible: {3,4,7}\n");
}

TEST_F(forest, UpDependancesFollowsTheConeAndStopsOnCycles) {
  declare({"a", "b", "i", "t", "z"});
  eq("a", var("b"));
  eq("b", var("a"));
  eq("t", AND(var("i"), var("a")));
  eq("z", OR(var("t"), var("i")));
  std::set<long> none;
  ::testing::internal::CaptureStderr();
  // a is in its own cone because the cycle leads back to it through b, while z, which nothing
  // reads, is absent from its own. The input i has no equation, so its cone is empty.
  EXPECT_EQ(wood.up_dependances(idx("a"), 0, none), (std::set<long>{idx("a"), idx("b")}));
  EXPECT_EQ(wood.up_dependances(idx("z"), 0, none),
            (std::set<long>{idx("a"), idx("b"), idx("i"), idx("t")}));
  EXPECT_EQ(wood.up_dependances(idx("i"), 0, none), none);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(forest, CopiesShareFunctionsButNotEquations) {
  declare({"a", "b", "x", "y"});
  eq("x", AND(var("a"), var("b")), 1);
  eq("y", OR(var("x"), var("a")));
  // Dated before the copy, so that the date and level comparisons below are made on computed
  // values.
  wood.compute_dates();
  Bddexpressionwood copy(&wood);
  ASSERT_EQ(copy.exp_number(), 2);
  for (long i : {idx("x"), idx("y")}) {
    Bddexpression* src = wood.equation(i);
    Bddexpression* dst = copy.equation(i);
    EXPECT_NE(src, dst);
    EXPECT_EQ(dst->wood, &copy);
    EXPECT_EQ(dst->name, src->name);
    EXPECT_EQ(dst->bddexp, src->bddexp);
    EXPECT_EQ(dst->dependances, src->dependances);
    EXPECT_EQ(dst->early_date, src->early_date);
    EXPECT_EQ(dst->usertype, src->usertype);
    EXPECT_EQ(copy.late_dates[i], wood.late_dates[i]);
  }
  EXPECT_EQ(copy.readers[idx("x")], wood.readers[idx("x")]);
  EXPECT_EQ(copy.nb_level, wood.nb_level);

  // Under a = 0 both x = a.b and y = x + a become 0 in the copy; the originals must keep their
  // functions.
  std::list<int> keep{1};
  copy.reduce_expressions(NOT(var("a")), keep);
  EXPECT_EQ(at("x")->bddexp, AND(var("a"), var("b")));
  EXPECT_EQ(at("y")->bddexp, OR(var("x"), var("a")));
}

TEST_F(forest, TextFormShowsTheEquationAsASumOfProducts) {
  declare({"a", "b", "x"});
  Bddexpression* x = eq("x", OR(AND(var("a"), NOT(var("b"))), NOT(var("a"))), 1);
  std::ostringstream text;
  text << *x;
  std::ostringstream address;
  address << static_cast<const void*>(x);
  // The printed sum is simplified: a.!b + !a equals !b + !a. The address changes from run to run,
  // so it is taken from the object.
  EXPECT_EQ(text.str(), "(" + address.str() + ") <x> [type:1]x = !b + !a  weight: 1 usertype: 1");

  Bddexpression detached("d", nullptr, bdd(), bdd(), 0);
  detached.expdef = "f";
  std::ostringstream abstract;
  abstract << detached;
  EXPECT_NE(abstract.str().find("<d> [type:0]- = f()"), std::string::npos) << abstract.str();
}

}  // namespace
