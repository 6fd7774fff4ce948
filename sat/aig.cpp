/*
 * Stores the graph as two parallel fanin arrays indexed by node, in which the constant and the
 * inputs carry no_fanin. Nodes are only appended, and an AND is built from literals that already
 * exist, so fanins come before their node and simulate() needs a single forward pass.
 */
#include "sat/aig.h"

#include <utility>

namespace sat {

aig::aig() {
  fanin0_.push_back(no_fanin);  // the constant node
  fanin1_.push_back(no_fanin);
}

aig_lit aig::new_input() {
  fanin0_.push_back(no_fanin);
  fanin1_.push_back(no_fanin);
  return static_cast<aig_lit>(2 * (fanin0_.size() - 1));
}

aig_lit aig::and_of(aig_lit a, aig_lit b) {
  if (a > b) std::swap(a, b);  // one key per unordered pair
  // After the swap, testing `a` alone is enough for constants: they are the two smallest literals,
  // so a constant `b` implies a constant `a`.
  if (a == aig_false) return aig_false;
  if (a == aig_true) return b;
  if (a == b) return a;
  if (a == aig_not(b)) return aig_false;
  const std::uint64_t key = (std::uint64_t{a} << 32) | b;
  auto [slot, fresh] = strash_.try_emplace(key, 0);
  if (!fresh) return slot->second;
  fanin0_.push_back(a);
  fanin1_.push_back(b);
  // With nodes 0 to 2 present, the new AND is node 3 and its literal is 6.
  slot->second = static_cast<aig_lit>(2 * (fanin0_.size() - 1));
  return slot->second;
}

aig_lit aig::mux(aig_lit c, aig_lit t, aig_lit e) {
  if (t == e) return t;
  if (c == aig_true) return t;
  if (c == aig_false) return e;
  // A constant or the condition itself on one side leaves one AND instead of three.
  if (t == aig_true || t == c) return or_of(c, e);
  // Here the result is 0 whenever c is 1, so only the case of c being 0 with e remains.
  if (t == aig_false || t == aig_not(c)) return and_of(aig_not(c), e);
  if (e == aig_true || e == aig_not(c)) return or_of(aig_not(c), t);
  if (e == aig_false || e == c) return and_of(c, t);
  return or_of(and_of(c, t), and_of(aig_not(c), e));
}

void aig::simulate(std::vector<std::uint8_t>& node_values) const {
  // Inputs missing from a shorter vector read as 0.
  node_values.resize(fanin0_.size(), 0);
  node_values[0] = 0;
  for (std::size_t n = 1; n < fanin0_.size(); ++n)
    if (fanin0_[n] != no_fanin)
      node_values[n] = value_of(fanin0_[n], node_values) && value_of(fanin1_[n], node_values);
}

void aig::simulate(std::vector<std::uint64_t>& node_lanes) const {
  node_lanes.resize(fanin0_.size(), 0);
  node_lanes[0] = 0;
  for (std::size_t n = 1; n < fanin0_.size(); ++n)
    if (fanin0_[n] != no_fanin)
      node_lanes[n] = lanes_of(fanin0_[n], node_lanes) & lanes_of(fanin1_[n], node_lanes);
}

}  // namespace sat
