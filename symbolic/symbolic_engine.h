// The symbolic engine: the reachable states of a circuit computed once, as sets,
// by a forward traversal of its transition relation in a BDD manager of the
// engine's own, then every "always" and "exists" question on every output
// answered from them.
//
// The questions mean what they mean for the explicit engine: a transition is a
// reachable state with one valuation of the inputs and of the free signals
// (signals no table defines, which take any value in every clock); an output
// that no table defines has no value, which breaks "always" and never satisfies
// "exists". A failing "always" and a holding "exists" come with a shortest run
// from the initial state to a transition showing it, replayed on the circuit
// before it is returned.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "automaton/property.h"
#include "engine/property_engine.h"

class b_automaton;
class sequential_netlist;

// An unknown verdict gives its reason in check_result::stopped_by: interrupted
// (the stop flag), time_limit, memory_limit or node_limit.
struct symbolic_params {
  // Live nodes allowed in the engine's manager; beyond, the verdict is unknown.
  std::size_t node_limit = 8'000'000;
  // Nodes allowed in one cluster of the transition relation.
  std::size_t cluster_limit = 2'500;
  // Live nodes at which the traversal first sifts the order again (then at twice
  // what the last sifting left).
  std::size_t traversal_reorder_floor = 200'000;
};

// How far a traversal went, for the reports and the batch program.
struct symbolic_stats {
  bool complete = false;  // every reachable state is known
  long depth = 0;         // rings after the initial state (the largest distance)
  std::string reachable;  // exact count in decimal once complete
  std::size_t peak_nodes = 0;
};

class symbolic_engine : public property_engine {
 public:
  // Borrows the netlist, which must outlive the engine.
  explicit symbolic_engine(const sequential_netlist& netlist, const symbolic_params& params = {});
  ~symbolic_engine() override;
  symbolic_engine(const symbolic_engine&) = delete;
  symbolic_engine& operator=(const symbolic_engine&) = delete;

  // Answers one question on output `output_index`. The first call runs the
  // traversal; a traversal stopped by `control` goes on at the next call, one
  // stopped by the node limit stays unknown.
  check_result check(int output_index, property_kind kind, const run_control& control) override;
  const symbolic_stats& stats() const;
  // True once the node limit ended a traversal: every later answer is unknown.
  bool over_budget() const;

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};

// One question with an engine (and a netlist) of its own; stop_reason::combinational_loop
// (the detail names a signal) for a circuit whose tables read each other in a loop.
check_result symbolic_check(b_automaton& automaton, int output_index, property_kind kind,
                            const run_control& control, const symbolic_params& params = {});
