/*
 * Checks how a forest simplifies its equations under an assertion. The assertion may turn some
 * functions into constants, which are then substituted into the equations that read them, and this
 * can make further constants. The keep list holds the user types whose constant equations stay in
 * the forest after that.
 */
#include "forest_fixture.h"

namespace {

using reductions = forest_fixture;

// x = a.b (kept type 1), y = x + d, over a(0) b(1) x(2) d(3) y(4).
class kept_constants : public forest_fixture {
 protected:
  void SetUp() override {
    declare({"a", "b", "x", "d", "y"});
    eq("x", AND(var("a"), var("b")), 1);
    eq("y", OR(var("x"), var("d")));
  }
};

// With a = 0, x becomes 0 and y = x + d becomes d. x stays because its type 1 is in the keep list,
// but y no longer reads it.
TEST_F(kept_constants, KeptConstantStaysAfterPropagation) {
  std::list<int> keep{1};
  wood.reduce_expressions(NOT(var("a")), keep);
  ASSERT_NE(at("x"), nullptr);
  EXPECT_EQ(at("x")->bddexp, m.Bdd_zero());
  EXPECT_EQ(at("y")->bddexp, var("d"));
  EXPECT_TRUE(wood.readers[idx("x")].empty());
  EXPECT_EQ(wood.readers[idx("d")], std::vector<long>{idx("y")});
  EXPECT_EQ(wood.exp_number(), 2);
}

TEST_F(kept_constants, OtherConstantsAreDeleted) {
  std::list<int> keep;
  wood.reduce_expressions(NOT(var("a")), keep);
  EXPECT_EQ(at("x"), nullptr);
  EXPECT_EQ(wood.exp_number(), 1);
  EXPECT_TRUE(wood.readers[idx("x")].empty());
  EXPECT_EQ(at("y")->bddexp, var("d"));
}

// An empty keep list does not remove c: without a reader there is nothing to substitute it into,
// and it stays.
TEST_F(reductions, UnreadConstantIsNeitherPropagatedNorDeleted) {
  declare({"a", "c"});
  Bddexpression* c = eq("c", m.Bdd_one());
  std::list<int> keep;
  wood.constants_propagation(keep);
  EXPECT_EQ(at("c"), c);
}

TEST_F(reductions, ConstantsFlowAlongAChainUntilNoneIsLeft) {
  declare({"a", "t", "u", "v"});
  eq("t", m.Bdd_one(), 1);
  eq("u", AND(var("t"), var("a")), 1);
  eq("v", OR(var("u"), NOT(var("t"))), 1);
  std::list<int> keep{1};
  // With a = 1 and t = 1, u = t.a becomes 1, then v = u + !t becomes 1 + 0 = 1.
  wood.reduce_expressions(var("a"), keep);
  EXPECT_EQ(at("u")->bddexp, m.Bdd_one());
  EXPECT_EQ(at("v")->bddexp, m.Bdd_one());
  for (const char* s : {"t", "u", "v"}) EXPECT_TRUE(wood.readers[idx(s)].empty()) << s;
}

TEST_F(reductions, ProposalIsAnImplicantOfTheFirstUndecidedEquationByLateDate) {
  declare({"p", "q", "r", "z", "w"});
  eq("z", OR(var("p"), var("q")));
  eq("w", AND(var("z"), var("r")));
  wood.compute_dates();
  // z has late date 1 and w has 0, so z, the farther from the end, is proposed first.
  EXPECT_EQ(wood.reduce_proposition_by_assertion(), m.Bdd_one_implicant(OR(var("p"), var("q"))));

  std::list<int> keep{1};
  wood.reduce_expressions(AND(AND(var("p"), var("r")), var("q")), keep);
  // p.q.r makes both z and w 1; with nothing undecided the proposal is the constant one.
  EXPECT_EQ(wood.reduce_proposition_by_assertion(), m.Bdd_one());
}

TEST_F(reductions, AbstractEquationsAreLeftAlone) {
  declare({"a", "k", "y"});
  Bddexpression* k = eq("k", m.Bdd_zero());
  Bddexpression* y = eq("y", AND(var("a"), var("k")));
  // Without these marks, y = a.k would become 0 and k, whose type is not kept, would be deleted.
  y->abstraction = 1;
  k->abstraction = 1;
  std::list<int> keep;
  wood.reduce_expressions(var("a"), keep);
  EXPECT_EQ(at("k"), k);
  EXPECT_EQ(at("y"), y);
  EXPECT_EQ(y->bddexp, AND(var("a"), var("k")));
}

}  // namespace
