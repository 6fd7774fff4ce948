// The inputs and free signals of one clock of a run found by a SAT engine.
#pragma once

#include <cstdint>
#include <vector>

namespace sat {

struct step_values {
  std::vector<std::int8_t> inputs;  // one per primary input
  std::vector<std::int8_t> free;    // one per free signal of the circuit_aig
  // The latches at this clock, one per latch; the first clock's gives the start a latch
  // that may start with either value took (may be empty when every start is fixed).
  std::vector<std::int8_t> state;
  // 1 where the solver left the input (free signal) open: none of its clauses reads it, so
  // any value gives the same run. Empty when nothing is known of it.
  std::vector<std::uint8_t> open_inputs, open_free;
};

using run_values = std::vector<step_values>;

}  // namespace sat
