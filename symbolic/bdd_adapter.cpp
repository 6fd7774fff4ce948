#include "symbolic/bdd_adapter.h"

#include <unordered_set>

namespace symbolic_detail {

void bdd_adapter::set_hook(interruption_hook* hook) {
  hook_ = hook;
  if (hook == nullptr) {
    m_.set_interrupt_poll({});
    return;
  }
  bddpp_manager& m = m_;
  m_.set_interrupt_poll([hook, &m] { return hook->stop_due(m.map.size()); });
}

std::vector<long> bdd_adapter::cube_ids(const bdd& cube) {
  std::set<long> ids = m_.set_of_id_depend_on(cube);
  return std::vector<long>(ids.begin(), ids.end());
}

std::size_t bdd_adapter::node_count(const bdd& f) const {
  std::unordered_set<const bdd_node*> seen;
  std::vector<const bdd_node*> stack{f.node};
  while (!stack.empty()) {
    const bdd_node* n = stack.back();
    stack.pop_back();
    if (n == nullptr || n == m_.node_one || !seen.insert(n).second) continue;
    stack.push_back(n->then_node);
    stack.push_back(n->else_node);
  }
  return seen.size();
}

}  // namespace symbolic_detail
