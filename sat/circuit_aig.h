// A circuit's netlist as an and-inverter graph: one AIG input per latch (its current value),
// per primary input and per free signal that some function reads, and the next-state and
// output functions as AIG literals. Every table's BDD becomes multiplexers over its fanins,
// and every fanin is replaced by its own function, so the graph speaks of latches, inputs and
// free signals only.
#pragma once

#include <optional>
#include <vector>

#include "automaton/property.h"
#include "sat/aig.h"

class sequential_netlist;

namespace sat {

struct circuit_aig {
  aig graph;
  std::vector<aig_lit> latch;  // current value of latch k (an AIG input)
  std::vector<aig_lit> next;   // next-state function of latch k
  std::vector<bool> init;      // initial value of latch k (false when it may start with either)
  std::vector<bool> any_start;  // latch k may start with either value
  std::vector<aig_lit> inputs;  // primary input k, in the netlist's input order
  // The free signals that the functions read, each taking any value in every step:
  // `free_index` holds their variable indices in increasing order, `free` their AIG inputs.
  std::vector<long> free_index;
  std::vector<aig_lit> free;
  // Function of output k; empty for an output that no table defines (it has no value).
  std::vector<std::optional<aig_lit>> outputs;
  // Signals that must be 1 in every transition that counts (invariant constraints).
  std::vector<aig_lit> constraints;

  // Does the cube (latch literals +-(k+1)) hold some initial state?
  bool cube_meets_init(const std::vector<int>& cube) const;

  // The transitions the question looks for: those that break an "always"
  // property, or those that satisfy an "exists" property.
  aig_lit target(int output, property_kind kind) const;
};

circuit_aig build_circuit_aig(const sequential_netlist& netlist);

}  // namespace sat
