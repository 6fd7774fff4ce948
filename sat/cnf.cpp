/*
 * Loads a graph's AND nodes into a solver under the fixed numbering; inputs get no clauses and
 * stay free.
 */
#include "sat/cnf.h"

namespace sat {

void add_fixed_copy(CaDiCaL::Solver& s, const aig& g) {
  s.reserve(static_cast<int>(g.node_count()));
  s.add(-1), s.add(0);
  for (std::uint32_t n = 1; n < g.node_count(); ++n)
    if (g.is_and(n))
      add_and_clauses(s, static_cast<int>(n) + 1, fixed_lit(g.fanin0(n)), fixed_lit(g.fanin1(n)));
}

}  // namespace sat
