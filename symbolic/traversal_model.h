// A circuit rebuilt in a BDD manager of its own, laid out for traversal: every
// next-state and output function flattened over the current-state variables,
// the inputs and the free signals (signals that no table defines), and a
// variable order found by a walk from those functions, with each latch's
// current and next variable side by side. The invariant constraints are
// flattened the same way into one set of transitions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bdd/bdd.h"
#include "symbolic/bdd_adapter.h"

class sequential_netlist;

namespace symbolic_detail {

class traversal_model {
 public:
  // Builds the manager and the functions. May throw bdd_interrupted through the hook.
  traversal_model(const sequential_netlist& netlist, interruption_hook* hook);
  traversal_model(const traversal_model&) = delete;
  traversal_model& operator=(const traversal_model&) = delete;

  bddpp_manager& manager() { return *manager_; }
  bdd_adapter& ops() { return ops_; }

  int latches() const { return static_cast<int>(current_.size()); }
  const bdd& current_var(int k) const { return current_[k]; }
  const bdd& next_var(int k) const { return next_[k]; }
  // Next-state function of latch k; a latch input without a table is a free signal.
  const bdd& next_function(int k) const { return next_function_[k]; }
  // Function of output k; unbound when no table defines the output (it has no value).
  const bdd& output_function(int k) const { return output_function_[k]; }
  int inputs() const { return static_cast<int>(inputs_.size()); }
  const bdd& input_var(int k) const { return inputs_[k]; }
  // The free signals, in the netlist's free_signals() order.
  const bdd& free_var(int k) const { return free_[k]; }
  int free_count() const { return static_cast<int>(free_.size()); }
  // True when some table reads free signal k or it is a latch input: only those are
  // shown in a path's input condition.
  bool free_is_read(int k) const { return free_read_[k]; }
  const std::string& free_name(int k) const { return free_names_[k]; }

  // The initial states: a latch that may start with either value is left open.
  const bdd& initial_state() const { return initial_; }
  // The transitions that count: every constraint signal is 1 (over current variables, inputs
  // and free signals); the constant one for a circuit without constraints.
  const bdd& constraint() const { return constraint_; }
  const bdd& current_cube() const { return current_cube_; }
  const bdd& next_cube() const { return next_cube_; }
  const bdd& input_cube() const { return input_cube_; }  // inputs and free signals
  // Renaming maps by variable id.
  const std::vector<long>& next_to_current() const { return next_to_current_; }

 private:
  std::unique_ptr<bddpp_manager> manager_;
  bdd_adapter ops_;
  std::vector<bdd> current_, next_, next_function_, output_function_, inputs_, free_;
  std::vector<bool> free_read_;
  std::vector<std::string> free_names_;
  bdd initial_, constraint_, current_cube_, next_cube_, input_cube_;
  std::vector<long> next_to_current_;
};

}  // namespace symbolic_detail
