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
  std::vector<bool> init;      // initial value of latch k (false when it may start either way)
  std::vector<bool> any_init;  // latch k may start with either value
  std::vector<aig_lit> inputs;  // primary input k, in the netlist's input order
  // The free signals that the functions read, each taking any value in every step:
  // `free_index` holds their variable indices in increasing order, `free` their AIG inputs.
  std::vector<long> free_index;
  std::vector<aig_lit> free;
  // Function of output k; empty for an output that no table defines (it has no value).
  std::vector<std::optional<aig_lit>> outputs;
  // The transitions that count: every invariant constraint holds (aig_true without any).
  aig_lit constraint = aig_true;
  // Output k at 1, and at 0, in a transition that counts (its function and its negation
  // when there is no constraint); unused for an output without a value.
  std::vector<aig_lit> counted_true, counted_false;

  // The transitions the question looks for, among those that count: those that
  // break an "always" property, or those that satisfy an "exists" property.
  aig_lit target(int output, property_kind kind) const;
};

circuit_aig build_circuit_aig(const sequential_netlist& netlist);

}  // namespace sat
