// An and-inverter graph with structural hashing: the combinational logic of a
// circuit as two-input AND nodes over inputs, with negation on the edges.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sat {

// A literal is 2 * node + negation. Node 0 is the constant: literal 0 is false, 1 true.
using aig_lit = std::uint32_t;
constexpr aig_lit aig_false = 0;
constexpr aig_lit aig_true = 1;

inline aig_lit aig_not(aig_lit a) { return a ^ 1u; }
inline aig_lit aig_not_if(aig_lit a, bool negate) { return a ^ static_cast<aig_lit>(negate); }
inline std::uint32_t aig_node(aig_lit a) { return a >> 1; }
inline bool aig_negated(aig_lit a) { return (a & 1u) != 0; }

class aig {
 public:
  aig();

  aig_lit new_input();
  // AND of two literals; constants, equal and opposite operands fold, and an
  // AND already built is returned again (structural hashing).
  aig_lit and_of(aig_lit a, aig_lit b);
  aig_lit or_of(aig_lit a, aig_lit b) { return aig_not(and_of(aig_not(a), aig_not(b))); }
  // if c then t else e
  aig_lit mux(aig_lit c, aig_lit t, aig_lit e);

  std::size_t node_count() const { return fanin0_.size(); }
  bool is_and(std::uint32_t node) const { return node != 0 && fanin0_[node] != no_fanin; }
  bool is_input(std::uint32_t node) const { return node != 0 && fanin0_[node] == no_fanin; }
  aig_lit fanin0(std::uint32_t node) const { return fanin0_[node]; }
  aig_lit fanin1(std::uint32_t node) const { return fanin1_[node]; }

  // Value of `lit` under `node_values` (one entry per node, ANDs filled in node
  // order: every AND's fanins are older nodes).
  static bool value_of(aig_lit lit, const std::vector<std::uint8_t>& node_values) {
    return (node_values[aig_node(lit)] != 0) != aig_negated(lit);
  }
  // Computes every AND node from the values of the inputs already in node_values.
  void simulate(std::vector<std::uint8_t>& node_values) const;

  // The same on 64 patterns at once, one per bit of each node's word.
  static std::uint64_t lanes_of(aig_lit lit, const std::vector<std::uint64_t>& node_lanes) {
    return aig_negated(lit) ? ~node_lanes[aig_node(lit)] : node_lanes[aig_node(lit)];
  }
  void simulate(std::vector<std::uint64_t>& node_lanes) const;

 private:
  static constexpr aig_lit no_fanin = ~aig_lit{0};
  std::vector<aig_lit> fanin0_, fanin1_;
  std::unordered_map<std::uint64_t, aig_lit> strash_;
};

}  // namespace sat
