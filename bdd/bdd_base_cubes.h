#pragma once
// Many cubes that share one set of literals, the base: the cube of the base is placed once,
// bottom up, keeping every suffix, and each cube starts from the suffix below its own
// lowest-placed literal (its highest index), so that a cube costs its own literals and the
// base literals above them rather than the whole base. The cubes are those of
// Bdd_cube_of_literals.
#include <cstddef>
#include <utility>
#include <vector>

#include "bdd/bdd.h"

class bdd_base_cubes {
 public:
  using literal_list = std::vector<std::pair<long, int>>;  // (variable index, value)

  // Sorts `base`, which must outlive this object and stay as it is.
  bdd_base_cubes(bddpp_manager& m, literal_list& base);

  // The cube of the base and `extra` (sorted here), whose literals are on other variables
  // than the base's.
  bdd cube_with(literal_list& extra);

 private:
  using edge = std::pair<bdd_node*, int>;
  edge place(const std::pair<long, int>& literal, edge below);

  bddpp_manager& m_;
  literal_list& base_;
  std::vector<edge> suffix_;  // suffix_[k]: the cube of base_[k..]
};
