// The walks that let callers read a function's structure without its nodes, checked against
// the general operations, and the cubes built on a shared base against Bdd_cube_of_literals.
#include <random>
#include <utility>
#include <vector>

#include "bdd/bdd_base_cubes.h"
#include "bdd/bdd_cube_walk.h"
#include "bdd/bdd_walks.h"
#include "bdd_fixture.h"

namespace {

using literal_list = std::vector<std::pair<long, int>>;

class BddWalksTest : public BddTest {
 protected:
  // The literals Bdd_walk_cube reports, or {-1, -1} alone when it returns false.
  literal_list walked(const bdd& f) {
    literal_list out;
    if (!Bdd_walk_cube(m, f, [&](long i, int v) {
          out.emplace_back(i, v);
          return true;
        }))
      return {{-1, -1}};
    return out;
  }
};

TEST_F(BddWalksTest, WalkCubeGivesTheLiteralsOfCubesOnly) {
  const literal_list not_a_cube{{-1, -1}};
  struct {
    bdd f;
    literal_list literals;
  } table[] = {
      {one(), {}},
      {zero(), not_a_cube},
      {bdd(), not_a_cube},
      {x, {{0, 1}}},
      {NOT(w), {{3, 0}}},
      {AND(AND(w, NOT(y)), x), {{0, 1}, {1, 0}, {3, 1}}},
      {AND(NOT(x), NOT(z)), {{0, 0}, {2, 0}}},
      {OR(x, y), not_a_cube},
      {m.Bdd_xor(y, z), not_a_cube},
      {AND(x, OR(y, z)), not_a_cube},  // a cube on top, not below
  };
  for (const auto& row : table) EXPECT_EQ(walked(row.f), row.literals) << row.f;
}

TEST_F(BddWalksTest, WalkCubeStopsWhereTheCallableSays) {
  int calls = 0;
  const bool whole = Bdd_walk_cube(m, AND(AND(x, y), z), [&](long i, int) {
    ++calls;
    return i < 1;
  });
  EXPECT_FALSE(whole);
  EXPECT_EQ(calls, 2);
}

TEST_F(BddWalksTest, SupportAndSharedVariablesAgreeWithTheSupportSets) {
  const bdd functions[] = {one(), zero(), x, NOT(z), AND(x, y), OR(NOT(y), w),
                           m.Bdd_xor(z, w), AND(x, OR(y, NOT(w)))};
  for (const bdd& f : functions) {
    std::vector<long> indices;
    Bdd_for_each_support_index(m, f, [&](long i) { indices.push_back(i); });
    EXPECT_EQ(indices, m.indices_depend_on(f)) << f;  // ids are indices in declaration order
    for (const bdd& g : functions)
      EXPECT_EQ(Bdd_shares_variables(f, g), m.exists_common_variables(f, g) != 0) << f << " " << g;
  }
  EXPECT_FALSE(Bdd_shares_variables(bdd(), x));
}

TEST_F(BddWalksTest, FunctionKeysAreEqualExactlyForEqualFunctions) {
  const bdd functions[] = {one(), zero(), x, NOT(x), AND(x, y), OR(NOT(x), NOT(y)), y};
  for (const bdd& f : functions)
    for (const bdd& g : functions)
      EXPECT_EQ(Bdd_function_key(f) == Bdd_function_key(g), f == g) << f << " " << g;
  EXPECT_EQ(Bdd_function_key(AND(y, x)), Bdd_function_key(AND(x, y)));
}

TEST_F(BddWalksTest, NodeCountCountsSharedNodesOnce) {
  struct {
    bdd f;
    std::size_t nodes;
  } table[] = {
      {one(), 0},
      {zero(), 0},
      {bdd(), 0},
      {x, 1},
      {NOT(x), 1},
      {AND(AND(x, y), z), 3},
      {m.Bdd_xor(x, y), 2},  // y and NOT y are one node
      {OR(AND(x, y), AND(NOT(x), z)), 3},
  };
  for (const auto& row : table) EXPECT_EQ(Bdd_node_count(row.f), row.nodes) << row.f;
  EXPECT_GE(Bdd_live_nodes(m), 4u);
}

TEST_F(BddWalksTest, BaseCubesAreTheCubesOfTheirLiterals) {
  std::mt19937 rng(77);
  for (int round = 0; round < 200; ++round) {
    // Each variable goes to the base, to the extra literals of one cube, or nowhere.
    literal_list base;
    std::vector<literal_list> extras(3);
    for (long i = 0; i < 4; ++i) {
      const unsigned where = rng() % 5;
      const int value = static_cast<int>(rng() % 2);
      if (where == 0) base.emplace_back(i, value);
      else if (where <= 3) extras[where - 1].emplace_back(i, value);
    }
    std::shuffle(base.begin(), base.end(), rng);
    literal_list base_copy = base;
    bdd_base_cubes cubes(m, base);
    for (literal_list& extra : extras) {
      literal_list all = base_copy;
      all.insert(all.end(), extra.begin(), extra.end());
      EXPECT_EQ(cubes.cube_with(extra), Bdd_cube_of_literals(m, all)) << round;
    }
  }
}

}  // namespace
