#pragma once
// A BDD read as a graph of multiplexers, for the builders that turn a function into another
// structure (an and-inverter graph, a BDD of another manager) without walking the engine's
// nodes themselves.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "bdd/bdd.h"

// One node: if variable `var_index` then the node `then_ref` else the node `else_ref`,
// complemented when else_negated. A reference is a place in bdd_mux_graph::nodes, or
// bdd_mux_true for the constant true (the only terminal: false is its complement).
struct bdd_mux {
  long var_index;
  std::int32_t then_ref;
  std::int32_t else_ref;
  bool else_negated;
};
constexpr std::int32_t bdd_mux_true = -1;

// The nodes of f in the order a depth-first walk finishes them, then-branch first, each
// shared node once: every node comes after both its children. f is `root`, complemented
// when root_negated. An unbound f gives no nodes and the constant true as its root.
struct bdd_mux_graph {
  std::vector<bdd_mux> nodes;
  std::int32_t root = bdd_mux_true;
  bool root_negated = false;
};
bdd_mux_graph Bdd_mux_graph(const bdd& f);

// The function of f's root reached by a normal link (f itself or its complement), and
// whether f is that function's complement. Two handles have the same regular function
// exactly when they denote a function or its complement on the same root.
bdd Bdd_regular(const bdd& f);
bool Bdd_is_complemented(const bdd& f);

// Hashes a handle by the function it denotes, for maps keyed by functions.
struct bdd_hash {
  std::size_t operator()(const bdd& f) const {
    return std::hash<const void*>()(bdd_detail::internals::node(f)) ^
           static_cast<std::size_t>(bdd_detail::internals::link(f) < 0);
  }
};
