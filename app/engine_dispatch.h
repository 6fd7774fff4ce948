#pragma once

#include <list>
#include <memory>
#include <optional>
#include <string>

#include "app/engine_registry.h"
#include "automaton/property.h"
#include "check/checks.h"

class b_automaton;
class sequential_netlist;
class automaton_netlist;

// Runs checks with the chosen engine. What an engine learnt of a circuit (the
// symbolic traversal, the SAT engine's unrolling) is kept for every later check
// on the same automaton.
class engine_dispatch {
 public:
  explicit engine_dispatch(const engine_entry& engine);
  ~engine_dispatch();
  engine_dispatch(const engine_dispatch&) = delete;
  engine_dispatch& operator=(const engine_dispatch&) = delete;

  // The answer of the chosen engine, its report written; check_result::engine names the
  // engine that answered. The exhaustive checks always run on the explicit engine.
  check_result run(check_kind kind, const std::string& rst_path, b_automaton* automaton,
                   const std::list<std::string>& output_names, int output_index,
                   const check_params& params);
  // A shortest run from the initial state to a transition that breaks the
  // "always" property `kind` (or shows the value an "exists" one looks for), from
  // the symbolic engine, or the SAT engine once the symbolic one is over its
  // budget; nothing when neither finds one within `control`. The explicit
  // backward check answers with passes: its waveform comes from here.
  std::optional<circuit_trace> witness_of(b_automaton& automaton, int output_index,
                                          property_kind kind, const run_control& control);
  // The netlist of `automaton`: the one its reader made, or one made at its first check and
  // kept with what the engines learnt. Throws combinational_loop for tables that read each
  // other in a loop.
  const sequential_netlist& netlist_for(b_automaton& automaton);
  // Drops what was kept of the current circuit (before it is released).
  void forget_circuit();
  const engine_entry& engine() const { return engine_; }

 private:
  check_result run_engine(check_kind kind, const std::string& rst_path, b_automaton& automaton,
                          int output_index, const run_control& control);

  const engine_entry& engine_;
  // Declared before the engines, which borrow it, so that it goes after them.
  std::unique_ptr<automaton_netlist> netlist_;
  std::unique_ptr<property_engine> chosen_;  // the chosen engine on the current circuit
  // The witnesses of the explicit engine's backward check: the symbolic engine, then SAT.
  std::unique_ptr<property_engine> witness_symbolic_;
  std::unique_ptr<property_engine> witness_sat_;
  b_automaton* kept_for_ = nullptr;  // the circuit the netlist and the engines belong to
};
