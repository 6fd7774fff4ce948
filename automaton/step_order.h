// The two orders of the equations a symbolic step reads: latest-date order, in which the
// splits propose equations, and a dependency order, in which an equation comes after every
// equation it reads, so that one pass simplifies them all under a state.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "automaton/b_automaton.h"

// The equations a step reads (a right-hand side, no abstraction) as pairs (rank, index), in
// latest-date order, then those the order leaves out, by index.
std::vector<std::pair<long, long>> ranked_equations(b_automaton& a);

// The ranked equations in a dependency order, as their places in ranked order: depth first
// from each in ranked order, an equation placed once every equation it reads is.
// supports[r] lists the variables that equation r reads; ranked_place[v] is the place of the
// equation defining variable v, -1 when none does. False when the equations read each other
// in a loop: `order` then holds those placed before the loop was met.
bool dependency_order(const std::vector<std::vector<long>>& supports,
                      const std::vector<long>& ranked_place, std::vector<std::size_t>& order);
