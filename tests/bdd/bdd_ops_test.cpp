/*
 * Checks the manager's Boolean operations, predicates, cofactors, quantification and substitution
 * on small functions of the fixture's x, y, z, w, whose indices are 0 to 3. Equal functions share
 * one node and one link sign, so comparing two handles compares the functions themselves. Expected
 * values are therefore built by another route in the same manager, mostly from AND, OR and NOT.
 * Calls that end the process run as death tests in a child, which leaves the fixture's manager
 * intact for its teardown.
 */
#include <vector>

#include "bdd_fixture.h"

using bdd_detail::internals;

TEST_F(BddTest, ConjunctionAndDisjunctionIdentities) {
  const bdd xy = AND(x, y);
  struct Case {
    bdd got, want;
  };
  // The integer forms of Bdd_ite name the condition by link sign and variable index, index -1
  // being the constant: (1, -1) is true and picks y, (-1, -1) is false and picks z, (1, 2) is
  // variable z, (-1, 0) is NOT x.
  const std::vector<Case> cases = {
      {AND(x, NOT(x)), zero()},
      {OR(x, NOT(x)), one()},
      {AND(xy, one()), xy},
      {AND(one(), NOT(xy)), NOT(xy)},
      {AND(xy, zero()), zero()},
      {OR(xy, zero()), xy},
      {OR(xy, one()), one()},
      {OR(AND(x, y), AND(NOT(x), y)), y},
      {OR(AND(x, y), AND(x, NOT(y))), x},
      {m.Bdd_xnor(xy, xy), one()},
      {m.Bdd_xor(x, y), OR(AND(x, NOT(y)), AND(NOT(x), y))},
      {m.Bdd_ite(x, y, z), OR(AND(x, y), AND(NOT(x), z))},
      {m.Bdd_ite(NOT(y), z, x), OR(AND(NOT(y), z), AND(y, x))},
      {m.Bdd_ite(xy, NOT(z), w), OR(AND(xy, NOT(z)), AND(NOT(xy), w))},
      {m.Bdd_ite(1, -1, y, z), y},
      {m.Bdd_ite(-1, -1, y, z), z},
      {m.Bdd_ite(1, 2, x, y), m.Bdd_ite(z, x, y)},
      {m.Bdd_ite(-1, 0, y, z), m.Bdd_ite(NOT(x), y, z)},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST_F(BddTest, NegationMakesNoNode) {
  const bdd f = OR(AND(x, y), z);
  // Read after f is built, so that only a node made by the negation itself could move the counter.
  const long next = internals::next_global_id(m);
  const bdd g = NOT(f);
  EXPECT_EQ(internals::node(g), internals::node(f));
  EXPECT_EQ(internals::link(g), -internals::link(f));
  EXPECT_EQ(internals::next_global_id(m), next);
}

TEST_F(BddTest, IntegerPredicates) {
  const bdd f = OR(x, y);
  struct Case {
    int got, want;
  };
  // Without a second argument Bdd_is_tautology accepts either constant; with one, 0 asks for false
  // and a nonzero value such as 5 asks for true. An unbound handle counts as neither a variable
  // nor a negated one.
  const std::vector<Case> cases = {
      {m.Bdd_equiv(f, OR(y, x)), 1},        {m.Bdd_equiv(f, x), 0},
      {m.Bdd_imply(zero(), f), 1},          {m.Bdd_imply(f, one()), 1},
      {m.Bdd_imply(x, f), 1},               {m.Bdd_imply(f, x), 0},
      {m.Bdds_excl(x, NOT(x)), 1},          {m.Bdds_excl(x, y), 0},
      {m.Bdd_is_var(zero()), 0},            {m.Bdd_is_negvar(one()), 0},
      {m.Bdd_is_var(x), 1},                 {m.Bdd_is_var(NOT(x)), 0},
      {m.Bdd_is_negvar(NOT(x)), 1},         {m.Bdd_is_var(f), 0},
      {m.Bdd_is_var(bdd()), 0},             {m.Bdd_is_negvar(bdd()), 0},
      {m.Bdd_is_tautology(zero()), 1},      {m.Bdd_is_tautology(x), 0},
      {m.Bdd_is_tautology(zero(), 0), 1},   {m.Bdd_is_tautology(zero(), 1), 0},
      {m.Bdd_is_tautology(one(), 5), 1},    {m.Bdd_is_one_tautologic(one()), 1},
      {m.Bdd_is_zero_tautologic(one()), 0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST_F(BddTest, CofactorsOfTheTopVariable) {
  const bdd f = OR(AND(x, y), AND(NOT(x), NOT(z)));
  EXPECT_EQ(m.Bdd_then(f), y);
  EXPECT_EQ(m.Bdd_else(f), NOT(z));
  // The negation sits on the handle, not in the node, so a cofactor must carry it down to the
  // child: f is x ? y : NOT z, hence NOT f gives NOT y and z.
  EXPECT_EQ(m.Bdd_then(NOT(f)), NOT(y));
  EXPECT_EQ(m.Bdd_else(NOT(f)), z);
}

TEST_F(BddTest, CofactorOfAConstantEndsTheProgram) {
  EXPECT_EXIT(m.Bdd_then(one()), testing::ExitedWithCode(1),
              "ERROR in Bdd_then\\(\\): calling with a tautologic function!");
  EXPECT_EXIT(m.Bdd_else(zero()), testing::ExitedWithCode(1),
              "ERROR in Bdd_else\\(\\): calling with a tautologic function!");
  EXPECT_EXIT(AND(x, bdd()), testing::ExitedWithCode(1),
              "ERROR: call bddpp_manager::Bdd_and\\(\\) with null reference");
  EXPECT_EXIT(OR(bdd(), x), testing::ExitedWithCode(1),
              "ERROR: call bddpp_manager::Bdd_or\\(\\) with null reference");
}

TEST_F(BddTest, KeepFirstVariablesQuantifiesTheTail) {
  const bdd f = OR(AND(x, z), AND(NOT(y), w));
  struct Case {
    long n;
    bdd want;
  };
  // Variables of index n and above are quantified existentially. For n = 2, some z satisfies x AND
  // z when x holds, and some w satisfies NOT y AND w when y is 0, leaving x OR NOT y. An n beyond
  // the variable count keeps f whole.
  const std::vector<Case> cases = {
      {0, one()},
      {1, one()},  // x=0 still allows NOT y AND w
      {2, OR(x, NOT(y))},
      {3, OR(AND(x, z), NOT(y))},
      {4, f},
      {9, f},
  };
  for (const Case& c : cases) EXPECT_EQ(m.Bdd_keep_first_variables(f, c.n), c.want) << c.n;
  EXPECT_EQ(m.Bdd_keep_first_variables(zero(), 0), zero());
  EXPECT_EQ(m.Bdd_keep_first_variables(one(), 2), one());
  EXPECT_EQ(m.Bdd_keep_first_variables(AND(z, w), 2), one());
}

TEST_F(BddTest, ComposeReplacesAVariableByAFunction) {
  const bdd f = OR(AND(x, y), AND(NOT(y), z));
  EXPECT_EQ(m.Bdd_compose(f, x, x), f);
  // f is y ? x : z, so y = 1 leaves x and y = 0 leaves z.
  EXPECT_EQ(m.Bdd_compose(f, y, one()), m.Bdd_cube_reduce(f, y));
  EXPECT_EQ(m.Bdd_compose(f, y, zero()), z);
  EXPECT_EQ(m.Bdd_compose(f, w, x), f);
  // The substituted function may mention variables above and below the replaced one.
  EXPECT_EQ(m.Bdd_compose(f, y, AND(x, w)), OR(AND(x, w), AND(NOT(AND(x, w)), z)));
  EXPECT_EQ(m.Bdd_compose(f, z, NOT(x)), OR(AND(x, y), AND(NOT(y), NOT(x))));
  EXPECT_EQ(m.Bdd_compose(NOT(f), z, NOT(x)), NOT(OR(AND(x, y), AND(NOT(y), NOT(x)))));
  testing::internal::CaptureStderr();
  // NOT x is no variable to replace, so the call warns and returns false instead of f.
  EXPECT_EQ(m.Bdd_compose(f, NOT(x), y), zero());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!\n");
}

TEST_F(BddTest, ReplaceVarsRenamesThroughATable) {
  const bdd f = OR(AND(x, NOT(y)), AND(z, w));
  // Entry i holds the index that variable i is renamed to.
  long identity[] = {0, 1, 2, 3};
  EXPECT_EQ(m.Bdd_replace_vars(f, identity), f);
  long swap_xz[] = {2, 1, 0, 3};
  EXPECT_EQ(m.Bdd_replace_vars(f, swap_xz), OR(AND(z, NOT(y)), AND(x, w)));
  long swap_xw[] = {3, 1, 2, 0};
  EXPECT_EQ(m.Bdd_replace_vars(NOT(f), swap_xw), NOT(OR(AND(w, NOT(y)), AND(z, x))));
  long drop_y[] = {0, -1, 2, 3};  // an entry -1 keeps the then-cofactor
  // Fixing y at 1 makes x AND NOT y false, so z AND w remains.
  EXPECT_EQ(m.Bdd_replace_vars(f, drop_y), AND(z, w));
  EXPECT_EQ(m.Bdd_replace_vars(one(), identity), one());
}

TEST_F(BddTest, ReplaceVarsOutOfRangeEndsTheProgram) {
  long bad[] = {0, 9, 2, 3};
  // Looking up index 9 prints the range message and yields an unbound handle, and the conjunction
  // that receives it ends the process; the pattern requires both messages in that order.
  EXPECT_EXIT(m.Bdd_replace_vars(AND(x, y), bad), testing::ExitedWithCode(1),
              "index= 9 :out of range!\n(.|\n)*Bdd_and\\(\\) with null reference");
}
