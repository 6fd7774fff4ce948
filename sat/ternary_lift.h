// Lifting a concrete state to a cube by ternary simulation: with the inputs of a step fixed,
// each latch in turn is made unknown, and it stays unknown when every signal that must keep
// its value (the successor's next-state literals, the constraints, a target) still does.
// Every state of the returned cube then takes the same step with the same effect. Only the
// cone of the signals that must keep their value is simulated: a latch outside it is dropped
// at once, and a latch inside it changes only its fanout within the cone, in node order.
#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "sat/circuit_aig.h"
#include "sat/cube.h"
#include "sat/step_values.h"

namespace sat {

class ternary_lifter {
 public:
  explicit ternary_lifter(const circuit_aig& circuit);

  // `state` holds one literal per latch (sorted); `must_be_true` are AIG literals true under
  // state and values. Returns the literals of `state` that keep them all true.
  cube lift(const std::vector<int>& state, const step_values& values,
            const std::vector<aig_lit>& must_be_true);

 private:
  static constexpr std::uint8_t unknown = 2;
  std::uint8_t lit_value(aig_lit a) const {
    const std::uint8_t v = value_[aig_node(a)];
    return v == unknown ? v : static_cast<std::uint8_t>(v ^ static_cast<std::uint8_t>(aig_negated(a)));
  }
  std::uint8_t and_value(std::uint32_t node) const;
  // Makes `node` unknown and simulates its fanout; false (and every value put back) when a
  // node that must keep its value becomes unknown.
  bool try_unknown(std::uint32_t node);

  const circuit_aig& c;
  std::vector<std::uint32_t> fanout_start_, fanout_;  // fanouts of node n: [start[n], start[n+1])
  std::vector<std::uint8_t> value_;
  std::vector<std::uint32_t> watched_;  // stamp: node must keep its value in this lift
  std::vector<std::uint32_t> in_cone_;  // stamp: node is in the cone of the watched nodes
  std::vector<std::uint32_t> cone_, stack_;
  std::vector<std::uint32_t> queued_;   // stamp: node is in the queue of this propagation
  std::uint32_t lift_stamp_ = 0, queue_stamp_ = 0;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> changed_;
  std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> queue_;
};

}  // namespace sat
