/*
 * Forwards the engine's stop hook to the manager's poll and answers queries on single functions.
 */
#include "symbolic/bdd_adapter.h"

#include "bdd/bdd_walks.h"

namespace symbolic_detail {

void bdd_adapter::set_hook(interruption_hook* hook) {
  hook_ = hook;
  if (hook == nullptr) {
    m_.set_interrupt_poll({});
    return;
  }
  bddpp_manager& m = m_;
  // The poll keeps the bare hook pointer, so the hook must outlive its installation.
  m_.set_interrupt_poll([hook, &m] { return hook->stop_due(m.Node_count()); });
}

std::vector<long> bdd_adapter::cube_ids(const bdd& cube) {
  std::set<long> ids = m_.set_of_id_depend_on(cube);
  return std::vector<long>(ids.begin(), ids.end());
}

std::size_t bdd_adapter::node_count(const bdd& f) const {
  return Bdd_node_count(f);
}

}  // namespace symbolic_detail
