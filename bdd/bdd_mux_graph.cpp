/*
 * Flattens a BDD into a list of multiplexers, children before parents. The walk keeps its own
 * stack, so its depth does not burden the call stack, and a map from node to place turns child
 * pointers into references. A single variable gives one entry, with both references bdd_mux_true,
 * and root 0.
 */
#include "bdd/bdd_mux_graph.h"

#include <unordered_map>

using bdd_detail::internals;

bdd_mux_graph Bdd_mux_graph(const bdd& f) {
  bdd_mux_graph graph;
  if (internals::node(f) == nullptr || f.owner() == nullptr) return graph;
  const bddpp_manager& m = *f.owner();
  graph.root_negated = internals::link(f) == bdd_link_inverse;
  if (internals::node(f) == internals::one(m)) return graph;
  // Places of the nodes finished so far; a node is pushed again once its children are.
  std::unordered_map<const bdd_node*, std::int32_t> place;
  // Throws for a node not yet placed, so it may be asked only once the children are finished.
  auto ref_of = [&](const bdd_node* n) {
    return n == internals::one(m) ? bdd_mux_true : place.at(n);
  };
  struct frame {
    const bdd_node* node;
    bool children_done;
  };
  std::vector<frame> stack{{internals::node(f), false}};
  while (!stack.empty()) {
    const frame top = stack.back();
    stack.pop_back();
    const bdd_node* n = top.node;
    // Several parents can push a node before it is finished; the later copies are dropped here.
    if (n == internals::one(m) || place.count(n) != 0) continue;
    if (!top.children_done) {
      // Then-branch finished first: it is walked last-in, first-out.
      stack.push_back({n, true});
      stack.push_back({n->else_node, false});
      stack.push_back({n->then_node, false});
      continue;
    }
    // The size before the append is the place the node is about to take.
    place.emplace(n, static_cast<std::int32_t>(graph.nodes.size()));
    graph.nodes.push_back({m.Index_of_id(n->id), ref_of(n->then_node), ref_of(n->else_node),
                           n->else_link_type == bdd_link_inverse});
  }
  graph.root = ref_of(internals::node(f));
  return graph;
}

bdd Bdd_regular(const bdd& f) {
  if (internals::node(f) == nullptr) return f;
  return bdd(f.owner(), bdd_link_normal, internals::node(f));
}

bool Bdd_is_complemented(const bdd& f) {
  return internals::node(f) != nullptr && internals::link(f) == bdd_link_inverse;
}
