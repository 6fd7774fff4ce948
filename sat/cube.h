// Sets of states written as cubes over the latches.
#pragma once

#include <climits>
#include <vector>

namespace sat {

// Latch literals, +(k+1) for latch k at 1, -(k+1) at 0, sorted by latch. A
// clause over the latches is kept as the cube of the states it excludes.
using cube = std::vector<int>;

// A clause known to hold in every state reachable within `level` clocks
// (forever when level is lemma_forever).
struct lemma {
  cube states;  // the states it excludes
  int level;
};
constexpr int lemma_forever = INT_MAX;

}  // namespace sat
