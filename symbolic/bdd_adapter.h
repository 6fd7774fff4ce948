// The BDD operations the traversal needs, on one manager: relational product,
// quantification over a cube, renaming, exact counting and one minterm.
// Written over the manager's public operations, with a memo per call; the
// interruption hook is polled inside the recursions so that a run that is out
// of time or nodes ends in the middle of a large product.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bdd/bdd.h"

namespace symbolic_detail {

// Thrown out of an operation when the run must end; caught by the engine.
struct interrupted {
  std::string reason;
};

// Called every few thousand recursion steps; throws `interrupted` to stop.
class interruption_hook {
 public:
  virtual ~interruption_hook() = default;
  virtual void poll() = 0;
};

class bdd_adapter {
 public:
  explicit bdd_adapter(bddpp_manager& m) : m_(m) {}
  void set_hook(interruption_hook* hook) { hook_ = hook; }

  // exists cube . f & g
  bdd and_exist(const bdd& f, const bdd& g, const bdd& cube);
  bdd exist_cube(const bdd& f, const bdd& cube);
  // Renames variable id i to new_id_of_id[i] for every id.
  bdd permute(const bdd& f, const std::vector<long>& new_id_of_id);
  // Number of assignments of the variables of `vars_cube` that satisfy f (f reads only them),
  // in decimal.
  std::string sat_count(const bdd& f, const bdd& vars_cube);
  // One satisfying assignment of f as a full cube over the variables of vars_cube (the
  // constant false when f is).
  bdd sat_one(const bdd& f, const bdd& vars_cube);

  // Distinct nodes of f.
  std::size_t node_count(const bdd& f) const;
  // The indices of the variables of a cube, increasing.
  std::vector<long> cube_indexes(const bdd& cube);

 private:
  void tick() {
    if (hook_ != nullptr && ++steps_ % poll_period == 0) hook_->poll();
  }
  static constexpr unsigned long poll_period = 4096;

  bddpp_manager& m_;
  interruption_hook* hook_ = nullptr;
  unsigned long steps_ = 0;
};

}  // namespace symbolic_detail
