// The inputs and free signals of one clock of a run found by a SAT engine.
#pragma once

#include <cstdint>
#include <vector>

namespace sat {

struct step_values {
  std::vector<std::int8_t> inputs;  // one per primary input
  std::vector<std::int8_t> free;    // one per free signal of the circuit_aig
  // One per latch: the state of the clock (the first clock of a run shows the value
  // chosen for a latch that may start either way); may be empty in later clocks.
  std::vector<std::int8_t> state;
};

using run_values = std::vector<step_values>;

}  // namespace sat
