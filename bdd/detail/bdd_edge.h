#pragma once
// A (link type, node) pair packed in one word: the node address with bit 0 set
// for an inverse link. Nodes are at least 8-byte aligned, so bit 0 is free.
#include <cstdint>

class bdd_node;

namespace bdd_detail {

using edge = std::uintptr_t;

inline edge make_edge(bdd_node* n, int link) {
  return reinterpret_cast<edge>(n) | static_cast<edge>(link < 0);
}
inline bdd_node* edge_node(edge e) { return reinterpret_cast<bdd_node*>(e & ~edge{1}); }
inline int edge_link(edge e) { return (e & 1) ? -1 : 1; }
inline bool edge_inverse(edge e) { return (e & 1) != 0; }
inline edge edge_not(edge e) { return e ^ 1; }
inline edge edge_regular(edge e) { return e & ~edge{1}; }

}  // namespace bdd_detail
