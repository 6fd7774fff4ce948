#pragma once
// Walks over a function's nodes for the callers that read its structure (the literals of a
// cube, its support, its size, its identity) without handling nodes themselves. The walks
// take a callable and are inline: the hot loops of the explicit steps pay no allocation and
// no indirect call for them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bdd/bdd.h"

// Walks the single path of the cube f from its top, calling on_literal(index, value) for each
// literal in increasing index order (value 1 for the variable, 0 for its negation); a call
// returning false stops the walk. True when the whole path was walked and f is a cube (the
// constant true is the empty cube); false when f is unbound, the constant false, not a cube,
// or the walk was stopped.
template <class OnLiteral>
bool Bdd_walk_cube(const bddpp_manager& m, const bdd& f, OnLiteral&& on_literal) {
  using bdd_detail::internals;
  const bdd_node* n = internals::node(f);
  int link = internals::link(f);
  if (n == nullptr) return false;
  const bdd_node* one = internals::one(m);
  while (n != one) {
    const bool then_zero = n->then_node == one && link != bdd_link_normal;
    const int else_link = link * n->else_link_type;
    const bool else_zero = n->else_node == one && else_link != bdd_link_normal;
    if (then_zero == else_zero) return false;  // both branches open: not a cube
    if (!on_literal(m.Index_of_id(n->id), then_zero ? 0 : 1)) return false;
    if (then_zero) {
      n = n->else_node;
      link = else_link;
    } else {
      n = n->then_node;
    }
  }
  return link == bdd_link_normal;
}

// Calls on_index(index) for each variable f reads, in the order of its support set
// (increasing variable id); no call for a constant or an unbound handle.
template <class OnIndex>
void Bdd_for_each_support_index(const bddpp_manager& m, const bdd& f, OnIndex&& on_index) {
  const bdd_node* n = bdd_detail::internals::node(f);
  if (n == nullptr || n->id < 0) return;
  for (long id : n->depend_ids()->ids()) on_index(m.Index_of_id(id));
}

// True when f and g read a variable in common; false when either is constant or unbound.
inline bool Bdd_shares_variables(const bdd& f, const bdd& g) {
  const bdd_node* fn = bdd_detail::internals::node(f);
  const bdd_node* gn = bdd_detail::internals::node(g);
  if (fn == nullptr || gn == nullptr || fn->id < 0 || gn->id < 0) return false;
  const std::vector<long>& a = fn->depend_ids()->ids();
  const std::vector<long>& b = gn->depend_ids()->ids();
  const std::vector<long>& small = a.size() < b.size() ? a : b;
  const std::vector<long>& large = a.size() < b.size() ? b : a;
  for (long id : small)
    if (std::binary_search(large.begin(), large.end(), id)) return true;
  return false;
}

// A word that tells the functions of one manager apart, for hash keys: two bound handles of
// one manager have the same key exactly when they are equal. Valid while a handle holds f.
inline std::uintptr_t Bdd_function_key(const bdd& f) {
  return reinterpret_cast<std::uintptr_t>(bdd_detail::internals::node(f)) ^
         static_cast<std::uintptr_t>(bdd_detail::internals::link(f) == bdd_link_inverse);
}

// Nodes in the manager's map (the terminal excluded): what a caller watches to decide when a
// collection is worth its walk.
inline std::size_t Bdd_live_nodes(const bddpp_manager& m) {
  return m.Node_count();
}

// Distinct nodes of f, the terminal excluded; 0 for a constant or an unbound handle.
std::size_t Bdd_node_count(const bdd& f);
