/*
 * Finds the latch literals of a state that are enough to keep the given AIG literals true. The
 * constructor builds the fanout table once; each lift then collects the cone, evaluates it with
 * the concrete values and offers its latches one by one to try_unknown. A latch that passes stays
 * unknown in value_, so it shapes every later attempt. Stamps compared with the current lift or
 * propagation spare clearing the per-node arrays.
 */
#include "sat/ternary_lift.h"

namespace sat {

ternary_lifter::ternary_lifter(const circuit_aig& circuit) : c(circuit) {
  const aig& g = c.graph;
  const std::size_t n = g.node_count();
  // Counts are stored one slot up so that the running sum turns them into start offsets: fanout
  // counts 2, 0, 3 give starts 0, 2, 2, 5.
  fanout_start_.assign(n + 1, 0);
  for (std::uint32_t v = 1; v < n; ++v)
    if (g.is_and(v)) {
      ++fanout_start_[aig_node(g.fanin0(v)) + 1];
      ++fanout_start_[aig_node(g.fanin1(v)) + 1];
    }
  for (std::size_t v = 0; v < n; ++v) fanout_start_[v + 1] += fanout_start_[v];
  fanout_.resize(fanout_start_[n]);
  std::vector<std::uint32_t> fill(fanout_start_.begin(), fanout_start_.end() - 1);
  for (std::uint32_t v = 1; v < n; ++v)
    if (g.is_and(v)) {
      fanout_[fill[aig_node(g.fanin0(v))]++] = v;
      fanout_[fill[aig_node(g.fanin1(v))]++] = v;
    }
  value_.assign(n, 0);
  watched_.assign(n, 0);
  in_cone_.assign(n, 0);
  queued_.assign(n, 0);
}

std::uint8_t ternary_lifter::and_value(std::uint32_t node) const {
  const std::uint8_t a = lit_value(c.graph.fanin0(node));
  const std::uint8_t b = lit_value(c.graph.fanin1(node));
  // A known 0 decides the AND even beside an unknown fanin, which is where propagation dies out.
  if (a == 0 || b == 0) return 0;
  if (a == 1 && b == 1) return 1;
  return unknown;
}

bool ternary_lifter::try_unknown(std::uint32_t node) {
  if (watched_[node] == lift_stamp_) return false;
  changed_.clear();
  changed_.emplace_back(node, value_[node]);
  value_[node] = unknown;
  ++queue_stamp_;
  auto push_fanout = [&](std::uint32_t v) {
    for (std::uint32_t i = fanout_start_[v]; i < fanout_start_[v + 1]; ++i) {
      const std::uint32_t f = fanout_[i];
      if (queued_[f] == queue_stamp_ || in_cone_[f] != lift_stamp_) continue;
      queued_[f] = queue_stamp_;
      queue_.push(f);
    }
  };
  push_fanout(node);
  bool kept = true;
  while (!queue_.empty()) {
    // Lowest number first: a node is evaluated once, after its queued fanins, provided fanins are
    // numbered below their AND.
    const std::uint32_t v = queue_.top();
    queue_.pop();
    // After a loss the loop only drains the queue, which the next call needs empty.
    if (!kept) continue;
    const std::uint8_t now = and_value(v);
    if (now == value_[v]) continue;
    // Values only go from known to unknown here: a watched node changing is a loss.
    if (watched_[v] == lift_stamp_) {
      kept = false;
      continue;
    }
    changed_.emplace_back(v, value_[v]);
    value_[v] = now;
    push_fanout(v);
  }
  if (!kept)
    for (const auto& [v, old] : changed_) value_[v] = old;
  return kept;
}

cube ternary_lifter::lift(const std::vector<int>& state, const step_values& values,
                          const std::vector<aig_lit>& must_be_true) {
  const aig& g = c.graph;
  ++lift_stamp_;
  // The cone of the watched nodes, each node after its fanins.
  cone_.clear();
  for (aig_lit a : must_be_true) {
    stack_.push_back(aig_node(a));
    while (!stack_.empty()) {
      const std::uint32_t n = stack_.back();
      if (in_cone_[n] == lift_stamp_) {
        stack_.pop_back();
        continue;
      }
      // An AND stays on the stack until both fanins are in the cone, giving the order the
      // evaluation below relies on.
      if (g.is_and(n)) {
        const std::uint32_t a0 = aig_node(g.fanin0(n)), a1 = aig_node(g.fanin1(n));
        if (in_cone_[a0] != lift_stamp_) {
          stack_.push_back(a0);
          continue;
        }
        if (in_cone_[a1] != lift_stamp_) {
          stack_.push_back(a1);
          continue;
        }
      }
      in_cone_[n] = lift_stamp_;
      cone_.push_back(n);
      stack_.pop_back();
    }
  }
  value_[0] = 0;
  for (std::size_t k = 0; k < c.latch.size(); ++k) value_[aig_node(c.latch[k])] = state[k] > 0;
  for (std::size_t k = 0; k < c.inputs.size(); ++k)
    value_[aig_node(c.inputs[k])] = values.inputs[k] != 0;
  for (std::size_t k = 0; k < c.free.size(); ++k) value_[aig_node(c.free[k])] = values.free[k] != 0;
  for (std::uint32_t v : cone_)
    if (g.is_and(v)) value_[v] = and_value(v);
  for (aig_lit a : must_be_true) {
    if (lit_value(a) != 1) return state;  // not a model of the step: keep every latch
    watched_[aig_node(a)] = lift_stamp_;
  }
  cube lifted;
  // The order of latches matters. To keep the negation of x AND y true with both 0, x goes unknown
  // first and y still holds the AND at 0; y must then stay, so only its literal is returned.
  for (std::size_t k = 0; k < c.latch.size(); ++k) {
    const std::uint32_t n = aig_node(c.latch[k]);
    if (in_cone_[n] == lift_stamp_ && !try_unknown(n)) lifted.push_back(state[k]);
  }
  return lifted;
}

}  // namespace sat
