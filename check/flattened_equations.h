// Every defined signal of a circuit expressed over the state variables, the inputs and the
// free signals, in the circuit's own manager, and the transitions that count (every
// invariant constraint 1) in the same terms.
#pragma once

#include <vector>

#include "bdd/bdd.h"

class sequential_netlist;

// Each table's fanins are substituted by their own functions, fanin by fanin in increasing
// index order. The tables being substituted are kept on a stack of our own: a chain of tables
// can be far deeper than the call stack.
class flattened_equations {
 public:
  explicit flattened_equations(const sequential_netlist& netlist);

  // The function of variable v; a variable without a table stands for itself.
  bdd function_of(long v);
  // The conjunction of the constraint signals' functions: the transitions that count (the
  // constant one for a circuit without constraints).
  bdd counted();

 private:
  const sequential_netlist& netlist;
  bddpp_manager& m;
  std::vector<char> done;
  std::vector<bdd> functions;
};
