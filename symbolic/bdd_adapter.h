// The engine's hold on its BDD manager: the traversal operations of the manager,
// the node count of one function, and the hook that ends a run once it is out of
// time or nodes, between two operations or inside one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bdd/bdd.h"

namespace symbolic_detail {

// Asked between operations and, through the manager's interrupt poll, inside
// them: true once the run must end, `nodes` being the nodes of the engine's
// manager. The run then unwinds by bdd_interrupted, which the engine catches.
class interruption_hook {
 public:
  virtual ~interruption_hook() = default;
  virtual bool stop_due(std::size_t nodes) = 0;
};

class bdd_adapter {
 public:
  explicit bdd_adapter(bddpp_manager& m) : m_(m) {}
  // Also installs the hook as the manager's interrupt poll (removed when null).
  void set_hook(interruption_hook* hook);
  // Throws bdd_interrupted when the hook says the run must end.
  void poll() {
    if (hook_ != nullptr && hook_->stop_due(m_.Node_count())) throw bdd_interrupted();
  }

  // exists cube . f & g
  bdd and_exist(const bdd& f, const bdd& g, const bdd& cube) {
    return m_.Bdd_and_exist(f, g, cube);
  }
  bdd exist_cube(const bdd& f, const bdd& cube) { return m_.Bdd_exist_cube(f, cube); }
  // Renames variable id i to new_id_of_id[i] for every id.
  bdd permute(const bdd& f, const std::vector<long>& new_id_of_id) {
    return m_.Bdd_permute(f, new_id_of_id);
  }
  // Number of assignments of the variables of `vars_cube` that satisfy f, in decimal.
  std::string sat_count(const bdd& f, const bdd& vars_cube) {
    return m_.Bdd_sat_count(f, vars_cube).to_string();
  }
  // One satisfying assignment of f as a full cube over the variables of vars_cube (the
  // constant false when f is).
  bdd sat_one(const bdd& f, const bdd& vars_cube) { return m_.Bdd_sat_one(f, vars_cube); }

  // Distinct nodes of f.
  std::size_t node_count(const bdd& f) const;
  // The ids of the variables of a cube (ids stay when the order changes), increasing.
  std::vector<long> cube_ids(const bdd& cube);

 private:
  bddpp_manager& m_;
  interruption_hook* hook_ = nullptr;
};

}  // namespace symbolic_detail
