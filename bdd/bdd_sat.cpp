// Counting and picking satisfying assignments over a chosen set of variables.
#include <algorithm>
#include <unordered_map>

#include "bdd/bdd.h"

using bdd_detail::edge;

bdd_count bddpp_manager::Bdd_sat_count(const bdd& f, const bdd& vars_cube) {
  if (f.node == nullptr || f.manager != this) return bdd_count();
  // Variables of f outside the cube are quantified away, so that every node left
  // reads a counted variable.
  std::vector<char> counted(static_cast<std::size_t>(variables_number), 0);
  if (vars_cube.manager == this && vars_cube.node != nullptr && vars_cube.node != node_one)
    for (long id : vars_cube.node->depend_ids()->ids()) counted[id] = 1;
  bdd others = Bdd_one();
  for (long id : f.node->depend_ids()->ids())
    if (!counted[id]) others = Bdd_and(others, Bdd_var_by_id(id));
  const bdd g = Bdd_exist_cube(f, others);
  // place[i]: counted variables of index below i; the terminal sits at place[n].
  std::vector<long> place(static_cast<std::size_t>(variables_number) + 1, 0);
  for (long i = 0; i < variables_number; ++i) place[i + 1] = place[i] + counted[id_of_index[i]];
  const long total = place[variables_number];
  auto place_of = [&](const bdd_node* n) { return n == node_one ? total : place[index_of(n)]; };
  // below[n]: assignments of the counted variables from n's place on that satisfy n.
  std::unordered_map<const bdd_node*, bdd_count> below;
  auto value = [&](auto& self, const bdd_node* n, bool inverse) -> bdd_count {
    bdd_count c;
    if (n == node_one) {
      c = bdd_count(1);
    } else {
      auto known = below.find(n);
      if (known != below.end()) {
        c = known->second;
      } else {
        const long p = place_of(n);
        bdd_count t = self(self, n->then_node, false);
        t.shift_left(place_of(n->then_node) - p - 1);
        bdd_count e = self(self, n->else_node, n->else_link_type != 1);
        e.shift_left(place_of(n->else_node) - p - 1);
        t += e;
        c = below.emplace(n, t).first->second;
      }
    }
    if (!inverse) return c;
    bdd_count all = bdd_count::power_of_two(total - place_of(n));
    all -= c;
    return all;
  };
  bdd_count r = value(value, g.node, g.link_type != 1);
  r.shift_left(place_of(g.node));
  return r;
}

bdd bddpp_manager::Bdd_sat_one(const bdd& f, const bdd& vars_cube) {
  if (f.node == nullptr || f.manager != this || Bdd_is_zero_tautologic(f)) return Bdd_zero();
  std::vector<int> value_of_id(static_cast<std::size_t>(variables_number), 0);
  // Follow the else branch unless it is 0; variables off the path take 0.
  edge e = edge_of(f);
  while (bdd_detail::edge_node(e) != node_one) {
    const edge el = else_of(e);
    const bool take_then = el == zero();
    value_of_id[bdd_detail::edge_node(e)->id] = take_then ? 1 : 0;
    e = take_then ? then_of(e) : el;
  }
  std::vector<long> indices;
  if (vars_cube.manager == this && vars_cube.node != nullptr && vars_cube.node != node_one)
    for (long id : vars_cube.node->depend_ids()->ids()) indices.push_back(index_of_id[id]);
  std::sort(indices.begin(), indices.end());
  edge cube = one();
  for (auto i = indices.rbegin(); i != indices.rend(); ++i)
    cube = value_of_id[id_of_index[*i]] ? mk(*i, cube, zero()) : mk(*i, zero(), cube);
  return handle(cube);
}
