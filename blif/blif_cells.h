// yosys' gate-level cells as the BLIF reader knows them: each combinational cell is
// a function of its pins, each synchronous flip-flop a latch whose next value is a
// function of its data, enable, reset and current value.
#pragma once

#include <string>
#include <vector>

// What a `.subckt`/`.gate` of a cell name is.
enum class blif_cell_kind {
  unknown,       // not a cell of the library: maybe a model of the file
  gate,          // combinational: `output` = function(inputs)
  flip_flop,     // synchronous: Q takes function(inputs) at the clock edge
  asynchronous,  // refused: asynchronous set/reset or load
  level,         // refused: level-sensitive latch
};

struct blif_cell {
  blif_cell_kind kind = blif_cell_kind::unknown;
  // Pins read by the function, in the order of its argument bits (bit k: inputs[k]).
  // A flip-flop's last input is its own output "Q".
  std::vector<std::string> inputs;
  std::string output;      // "Y" for a gate, "Q" for a flip-flop
  std::string clock;       // "C" for a flip-flop with a clock pin, empty for $_FF_
  bool falling = false;    // a flip-flop clocked on the falling edge
  // The value for each assignment of the inputs (bit k of the index: inputs[k]).
  std::vector<bool> truth;
};

// The cell called `name` ("$_AND_", "$_SDFFCE_PP0P_", ...).
blif_cell find_blif_cell(const std::string& name);
