/*
 * Questions a diagram about its shape, support, satisfying paths and value, then restricts,
 * quantifies and translates it. The fixture's x, y, z and w hold ids 0 to 3 in that order, and
 * equal functions share one handle, so comparing handles compares functions. Literal arrays are
 * read by variable index, with 0 and 1 for a fixed variable and 2 for a free one. Warnings go to
 * stderr, so the checks on them capture it before the call and read it back after.
 */
#include <set>
#include <vector>

#include "bdd_fixture.h"

using bdd_detail::internals;

TEST_F(BddTest, CubeRecognition) {
  struct Case {
    bdd f;
    int want;
  };
  // Both constants count as cubes. The complement of a cube need not be one: NOT(AND(x, y)) is !x
  // + !y, so the sign on a handle changes the answer.
  const std::vector<Case> cases = {
      {one(), 1}, {zero(), 1}, {x, 1}, {NOT(x), 1}, {AND(NOT(x), y), 1},
      {AND(AND(x, NOT(z)), w), 1}, {OR(x, y), 0}, {m.Bdd_xor(x, y), 0}, {NOT(AND(x, y)), 0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(m.Bdd_is_cube(cases[i].f), cases[i].want) << i;
}

TEST_F(BddTest, SupportQueries) {
  const bdd f = OR(AND(x, NOT(z)), w);
  EXPECT_EQ(m.set_of_id_depend_on(f), (std::set<long>{0, 2, 3}));
  EXPECT_EQ(m.set_of_index_depend_on(f), (std::set<long>{0, 2, 3}));
  EXPECT_TRUE(m.set_of_id_depend_on(one()).empty());
  EXPECT_EQ(m.Bdd_depends_on(AND(x, y), y), 1);
  EXPECT_EQ(m.Bdd_depends_on(x, y), 0);
  EXPECT_EQ(m.Bdd_depends_on(f, NOT(z)), 1);
  EXPECT_EQ(m.Bdd_depends_on(one(), zero()), 1);  // two constants share their "variable"
  EXPECT_EQ(m.exists_common_variables(f, AND(y, z)), 1);
  EXPECT_EQ(m.exists_common_variables(f, y), 0);
  // The filler 7 is neither answer, so an entry that the call leaves unwritten, such as the 0 for
  // y, would show up.
  std::vector<int> present(m.Variables_number(), 7);
  m.Present_variables(f, present.data());
  EXPECT_EQ(present, (std::vector<int>{1, 0, 1, 1}));

  // The support as a sorted vector of indices, by a walk of its own: the same indices as the
  // stored support, also once the order no longer follows the ids.
  const bdd shared = m.Bdd_xor(AND(x, y), AND(y, w));
  for (bool reordered : {false, true}) {
    if (reordered) {
      // Index 0 now holds id 3, index 1 id 1, index 2 id 0 and index 3 id 2. The support of
      // `shared` (x, y, w) therefore moves from indices {0, 1, 3} to {0, 1, 2}.
      ASSERT_TRUE(m.Bdd_set_order({3, 1, 0, 2}));
    }
    for (const bdd& g : {f, NOT(f), one(), shared, AND(shared, z)}) {
      const std::set<long> s = m.set_of_index_depend_on(g);
      EXPECT_EQ(m.indices_depend_on(g), std::vector<long>(s.begin(), s.end())) << reordered;
    }
  }
  EXPECT_TRUE(m.Bdd_check_invariants());

  bddpp_manager other;
  testing::internal::CaptureStderr();
  // This call creates q in the other manager, so it has to run before the look-ups by name below.
  // A foreign handle gives an empty answer and a message, not a stop.
  EXPECT_TRUE(m.set_of_id_depend_on(other.New_var_last("q")).empty());
  EXPECT_TRUE(m.indices_depend_on(other.Bdd_var_by_name("q")).empty());
  EXPECT_EQ(m.Bdd_node_depends_on(internals::node(x), internals::node(other.Bdd_var_by_name("q"))),
            0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager\n"),
            std::string::npos);
  EXPECT_NE(err.find("Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) "
                     "not initialized!\n"),
            std::string::npos);
}

TEST_F(BddTest, LiteralArraysAndCubes) {
  std::vector<int> values(m.Variables_number());
  // Zero fills the array with 2, just as a cube without literals would, and that array converts
  // back to one(). Zero therefore cannot make the round trip below.
  m.Bdd_to_literals(zero(), values.data());
  EXPECT_EQ(values, (std::vector<int>{2, 2, 2, 2}));
  const std::vector<bdd> cubes = {x, NOT(w), AND(NOT(x), z), AND(AND(x, NOT(y)), AND(z, NOT(w)))};
  for (const bdd& q : cubes) {
    m.Bdd_to_literals(q, values.data());
    EXPECT_EQ(m.Literals_to_bdd(values.data()), q);
  }
  m.Bdd_to_literals(AND(NOT(x), z), values.data());
  EXPECT_EQ(values, (std::vector<int>{0, 2, 1, 2}));
  int all_free[] = {2, 2, 2, 2};
  EXPECT_EQ(m.Literals_to_bdd(all_free), one());

  testing::internal::CaptureStderr();
  // A function that is not a cube still fills the array, with one of its paths: here !x.y,
  // although x alone would also satisfy x + y.
  m.Bdd_to_literals(OR(x, y), values.data());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning 1: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...\n");
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 2}));
  // The constant 1 ends the process with status 1, so the call has to run in the child process of
  // a death test.
  EXPECT_EXIT(m.Bdd_to_literals(one(), values.data()), testing::ExitedWithCode(1),
              "constant 1 is not a literal ...");
}

TEST_F(BddTest, SatisfyTakesTheThenBranchFirst) {
  EXPECT_EQ(m.Bdd_satisfy(OR(x, y)), x);
  EXPECT_EQ(m.Bdd_satisfy(AND(NOT(x), y)), AND(NOT(x), y));
  EXPECT_EQ(m.Bdd_satisfy(NOT(OR(x, y))), AND(NOT(x), NOT(y)));
  // Zero has no satisfying path and still yields one(), the same answer as a tautology. A caller
  // that must tell them apart has to test for zero first.
  EXPECT_EQ(m.Bdd_satisfy(zero()), one());
  EXPECT_EQ(m.Bdd_satisfy(one()), one());
}

TEST_F(BddTest, EvaluationUnderPartialAssignments) {
  struct Case {
    bdd f;
    std::vector<int> values;
    int want;
  };
  // The answer is 2 only while the free variables still matter. x.z + !x.z reduces to z, so z = 1
  // settles it with x free, whereas y XOR w with w = 1 is still !y.
  const std::vector<Case> cases = {
      {AND(x, y), {1, 2, 2, 2}, 2},
      {AND(x, y), {0, 2, 2, 2}, 0},
      {AND(x, y), {1, 1, 0, 0}, 1},
      {OR(x, NOT(x)), {2, 2, 2, 2}, 1},
      {NOT(AND(x, y)), {1, 1, 2, 2}, 0},
      {NOT(AND(x, y)), {2, 0, 2, 2}, 1},
      {OR(AND(x, z), AND(NOT(x), z)), {2, 2, 1, 2}, 1},
      {m.Bdd_xor(y, w), {2, 2, 2, 1}, 2},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::vector<int> v = cases[i].values;
    EXPECT_EQ(m.Bdd_eval_for_literal(cases[i].f, v.data()), cases[i].want) << i;
  }
}

TEST_F(BddTest, RestrictionByCubesAndArrays) {
  // f equals y.(x + z). Setting z leaves y, and !x.w leaves y.z because f does not read w. Zero as
  // the cube leaves f unchanged.
  const bdd f = OR(AND(x, y), AND(AND(NOT(x), y), z));
  EXPECT_EQ(m.Bdd_cube_reduce(f, one()), f);
  EXPECT_EQ(m.Bdd_cube_reduce(f, zero()), f);
  EXPECT_EQ(m.Bdd_cube_reduce(f, z), y);
  EXPECT_EQ(m.Bdd_cube_reduce(f, AND(NOT(x), w)), AND(y, z));
  EXPECT_EQ(m.Bdd_cube_reduce(NOT(f), AND(x, NOT(y))), one());
  int values[] = {2, 1, 0, 2};
  int link = 1;
  // This form works on a bare node and passes the sign back through `link`. The walk starts with
  // sign 1, so the sign of f itself is multiplied in afterwards. With y = 1 and z = 0, y.(x + z)
  // becomes x.
  bdd_node* n = m.Bdd_cube_reduce(1, internals::node(f), values, link);
  EXPECT_EQ(bdd(&m, link * internals::link(f), n), x);
  // A non-cube restricts by one of its paths, with the warning that says so.
  testing::internal::CaptureStderr();
  // The path taken through !z + w is z.w, which restricts f to y. The other path, !z, would have
  // given x.y.
  EXPECT_EQ(m.Bdd_cube_reduce(f, OR(NOT(z), w)), m.Bdd_cube_reduce(f, AND(z, w)));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("not used with a cube"), std::string::npos);
}

TEST_F(BddTest, ExistentialQuantificationOfOneLiteral) {
  EXPECT_EQ(m.Bdd_exist(AND(x, y), y), x);
  EXPECT_EQ(m.Bdd_exist(AND(x, y), NOT(y)), x);
  EXPECT_EQ(m.Bdd_exist(x, y), x);
  // The second argument is a product, not a single literal, and the function comes back
  // unquantified.
  EXPECT_EQ(m.Bdd_exist(AND(x, y), AND(x, y)), AND(x, y));
  EXPECT_EQ(m.Bdd_exist(m.Bdd_xor(x, z), z), one());
}

// In the last check, x.z + y.w becomes z + y.w under x and w under !x.y; their product is w.(z +
// y).
TEST_F(BddTest, ReduceUnderAnAssertion) {
  const bdd f = OR(x, y);
  EXPECT_EQ(m.Bdd_reduce(f, one()), f);
  EXPECT_EQ(m.Bdd_reduce(f, NOT(x)), y);
  EXPECT_EQ(m.Bdd_reduce(f, z), f);
  // Not a cube: the restrictions by the peeled cubes x and NOT x AND y are conjoined.
  EXPECT_EQ(m.Bdd_reduce(OR(AND(x, z), AND(y, w)), OR(x, y)), AND(w, OR(z, y)));
}

TEST_F(BddTest, OneImplicant) {
  // The last two rows put the shorter product on opposite branches of x, and the two-literal cube
  // wins on either side. Zero passes the checks below because it counts as a cube and implies
  // everything.
  const std::vector<std::pair<bdd, bdd>> cases = {
      {OR(x, y), x},
      {AND(NOT(x), y), AND(NOT(x), y)},
      {zero(), zero()},
      {one(), one()},
      {NOT(z), NOT(z)},
      {OR(AND(x, AND(y, z)), AND(NOT(x), w)), AND(NOT(x), w)},
      {OR(AND(x, w), AND(NOT(x), AND(y, z))), AND(x, w)},
  };
  for (const auto& c : cases) {
    const bdd got = m.Bdd_one_implicant(c.first);
    EXPECT_EQ(got, c.second);
    EXPECT_TRUE(m.Bdd_is_cube(got));
    EXPECT_TRUE(m.Bdd_imply(got, c.first));
  }
}

TEST_F(BddTest, StructuralSelfTestAndTranslation) {
  const bdd f = OR(AND(x, NOT(y)), m.Bdd_xor(z, w));
  EXPECT_EQ(internals::node(f)->is_correct(), 1);
  EXPECT_EQ(internals::one(m)->is_correct(), 1);
  {
    // A node whose variable stands below its children's fails, and so does one
    // with an unknown variable; each is put back at once.
    bdd_node* n = internals::node(f);
    const std::int32_t id = n->id;
    // w is last in the order, so a root carrying its id no longer stands above its children. Id 99
    // lies beyond the four variables created so far.
    for (std::int32_t bad : {static_cast<std::int32_t>(internals::node(w)->id), std::int32_t{99}}) {
      n->id = bad;
      EXPECT_EQ(n->is_correct(), 0) << bad;
      n->id = id;
    }
  }
  // Shared subdiagrams are checked once: a chain of 60 levels of x XOR ... answers at once.
  for (int i = 0; i < 60; ++i) m.New_var_last("p" + std::to_string(i));
  bdd parity = m.Bdd_zero();
  // Building from p59 upwards puts each new variable on top of the finished part. Without
  // remembering visited nodes, a walk would follow about 2^60 paths.
  for (int i = 59; i >= 0; --i) parity = m.Bdd_xor(m.Bdd_var_by_name("p" + std::to_string(i)), parity);
  EXPECT_EQ(internals::node(parity)->is_correct(), 1);
  const long next = internals::next_global_id(m);
  // Translating into the same manager must return the same handle, and the unchanged id counter
  // shows that no node was created on the way.
  EXPECT_EQ(Bdd_isomorphe(&m, &m, f), f);
  EXPECT_EQ(internals::next_global_id(m), next);

  bddpp_manager other;
  for (const char* name : {"x", "y", "z", "w"}) other.New_var_last(name);
  // The target lacks the p variables, which is enough because f does not read them. Passing NOT(f)
  // checks that the sign is carried across too.
  const bdd g = Bdd_isomorphe(&other, &m, NOT(f));
  EXPECT_EQ(g.owner(), &other);
  EXPECT_EQ(g, other.Bdd_not(other.Bdd_or(other.Bdd_and(other.Bdd_var_by_name("x"),
                                                       other.Bdd_not(other.Bdd_var_by_name("y"))),
                                         other.Bdd_xor(other.Bdd_var_by_name("z"),
                                                       other.Bdd_var_by_name("w")))));
  EXPECT_TRUE(other.Bdd_check_invariants());
}
