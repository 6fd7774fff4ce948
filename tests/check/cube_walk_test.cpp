// The cube walks that the checks use instead of the general operations give
// what the general operations give, on every cube over four variables.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bdd/bdd_cube_walk.h"

namespace {

class cube_walk_test : public ::testing::Test {
 protected:
  // The order of creation matters: the tests take a, b, c, d to have the ids 0 to 3.
  void SetUp() override {
    for (const char* name : {"a", "b", "c", "d"}) vars.push_back(m.New_var_last(name));
  }

  // Every cube over the four variables (each absent, positive or negative): 81 of them.
  std::vector<bdd> all_cubes() {
    std::vector<bdd> cubes;
    // The code is read in base 3, one digit for each variable starting with a: 0 leaves it out, 1
    // takes it, 2 negates it. Code 5 has the digits 2, 1, 0, 0 and gives "not a and b"; code 0
    // gives the constant one.
    for (int code = 0; code < 81; ++code) {
      bdd cube = m.Bdd_one();
      for (int v = 0, c = code; v < 4; ++v, c /= 3) {
        if (c % 3 == 1) cube = m.Bdd_and(cube, vars[v]);
        if (c % 3 == 2) cube = m.Bdd_and(cube, m.Bdd_not(vars[v]));
      }
      cubes.push_back(cube);
    }
    return cubes;
  }

  // The function whose truth table over (a, b, c, d) is `table`.
  bdd from_table(unsigned table) {
    bdd f = m.Bdd_zero();
    // Bit v of `point` is the value of variable v. The table 0x0002 has only bit 1 set, so it
    // gives the single point where a is 1 and b, c and d are 0.
    for (int point = 0; point < 16; ++point) {
      if (((table >> point) & 1) == 0) continue;
      bdd minterm = m.Bdd_one();
      for (int v = 0; v < 4; ++v)
        minterm = m.Bdd_and(minterm, (point >> v) & 1 ? vars[v] : m.Bdd_not(vars[v]));
      f = m.Bdd_or(f, minterm);
    }
    return f;
  }

  // Declared before `vars`, so the handles are destroyed before their manager.
  bddpp_manager m;
  std::vector<bdd> vars;
};

TEST_F(cube_walk_test, cube_text_is_the_sum_of_products_text) {
  std::vector<bdd> cubes = all_cubes();
  // The constant zero is no product of literals, so all_cubes() does not yield it and it is added
  // by hand.
  cubes.push_back(m.Bdd_zero());
  for (const bdd& cube : cubes) {
    std::string text = "prefix ";
    ASSERT_TRUE(Append_cube_text(cube, " and ", "not ", "", text));
    EXPECT_EQ(text, "prefix " + m.Print_sop_to_String_pref_suff(" or ", " and ", "not ", "", cube,
                                                                   "", "", 1));
  }
  // An "or", an "xor" and an empty handle are not cubes. The walk must refuse them and leave the
  // text as it was, with no half-written product.
  std::string text = "kept";
  EXPECT_FALSE(Append_cube_text(m.Bdd_or(vars[0], vars[2]), " and ", "not ", "", text));
  EXPECT_FALSE(Append_cube_text(m.Bdd_xor(vars[1], vars[3]), " and ", "not ", "", text));
  EXPECT_FALSE(Append_cube_text(bdd(), " and ", "not ", "", text));
  EXPECT_EQ(text, "kept");
  text.clear();
  // The suffix closes negated names only: a becomes "!(a)" while d stays bare.
  ASSERT_TRUE(Append_cube_text(m.Bdd_and(m.Bdd_not(vars[0]), vars[3]), ".", "!(", ")", text));
  EXPECT_EQ(text, "!(a).d");
}

TEST_F(cube_walk_test, cube_imply_agrees_with_imply) {
  std::vector<bdd> cubes = all_cubes();
  cubes.push_back(m.Bdd_zero());
  // The fixed seed gives the same 60 random functions on every run, so a failure can be repeated.
  std::mt19937 rng(11);
  std::vector<bdd> functions = {m.Bdd_zero(), m.Bdd_one()};
  for (int k = 0; k < 60; ++k) functions.push_back(from_table(rng() & 0xffff));
  for (const bdd& g : functions)
    for (const bdd& cube : cubes)
      ASSERT_EQ(Bdd_cube_imply(m, cube, g), m.Bdd_imply(cube, g)) << cube << " => " << g;
  // Not a cube: the general test answers.
  bdd both = m.Bdd_or(vars[0], vars[1]);
  EXPECT_EQ(Bdd_cube_imply(m, both, m.Bdd_or(both, vars[2])), 1);
  EXPECT_EQ(Bdd_cube_imply(m, both, vars[0]), 0);
}

TEST_F(cube_walk_test, cube_of_literals_in_any_order) {
  // Each pair is a variable id and its value, so {3, 0} means "not d". The ids are deliberately
  // out of order.
  std::vector<std::pair<long, int>> literals = {{3, 0}, {0, 1}, {2, 1}};
  EXPECT_EQ(Bdd_cube_of_literals(m, literals),
            m.Bdd_and(m.Bdd_and(vars[0], vars[2]), m.Bdd_not(vars[3])));
  std::vector<std::pair<long, int>> none;
  EXPECT_EQ(Bdd_cube_of_literals(m, none), m.Bdd_one());
  // Asking for b and "not b" together gives the constant zero, just as an empty list gives the
  // constant one.
  std::vector<std::pair<long, int>> clash = {{1, 1}, {1, 0}};
  EXPECT_EQ(Bdd_cube_of_literals(m, clash), m.Bdd_zero());
}

}  // namespace
