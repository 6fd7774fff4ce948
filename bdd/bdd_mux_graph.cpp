#include "bdd/bdd_mux_graph.h"

#include <unordered_map>

bdd_mux_graph Bdd_mux_graph(const bdd& f) {
  bdd_mux_graph graph;
  if (f.node == nullptr || f.manager == nullptr) return graph;
  const bddpp_manager& m = *f.manager;
  graph.root_negated = f.link_type == bdd_link_inverse;
  if (f.node == m.node_one) return graph;
  // Places of the nodes finished so far; a node is pushed again once its children are.
  std::unordered_map<const bdd_node*, std::int32_t> place;
  auto ref_of = [&](const bdd_node* n) {
    return n == m.node_one ? bdd_mux_true : place.at(n);
  };
  struct frame {
    const bdd_node* node;
    bool children_done;
  };
  std::vector<frame> stack{{f.node, false}};
  while (!stack.empty()) {
    const frame top = stack.back();
    stack.pop_back();
    const bdd_node* n = top.node;
    if (n == m.node_one || place.count(n) != 0) continue;
    if (!top.children_done) {
      // Then-branch finished first: it is walked last-in, first-out.
      stack.push_back({n, true});
      stack.push_back({n->else_node, false});
      stack.push_back({n->then_node, false});
      continue;
    }
    place.emplace(n, static_cast<std::int32_t>(graph.nodes.size()));
    graph.nodes.push_back({m.index_of_id[static_cast<std::size_t>(n->id)], ref_of(n->then_node),
                           ref_of(n->else_node), n->else_link_type == bdd_link_inverse});
  }
  graph.root = ref_of(f.node);
  return graph;
}

bdd Bdd_regular(const bdd& f) {
  if (f.node == nullptr) return f;
  return bdd(f.manager, bdd_link_normal, f.node);
}

bool Bdd_is_complemented(const bdd& f) {
  return f.node != nullptr && f.link_type == bdd_link_inverse;
}
