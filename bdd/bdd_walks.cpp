/*
 * Counts a function's nodes with an explicit stack instead of recursion, entering a shared node
 * once and skipping the terminal by its negative id.
 */
#include "bdd/bdd_walks.h"

#include <unordered_set>

using bdd_detail::internals;

std::size_t Bdd_node_count(const bdd& f) {
  std::unordered_set<const bdd_node*> seen;
  std::vector<const bdd_node*> stack{internals::node(f)};
  while (!stack.empty()) {
    const bdd_node* n = stack.back();
    stack.pop_back();
    if (n == nullptr || n->id < 0 || !seen.insert(n).second) continue;
    stack.push_back(n->then_node);
    stack.push_back(n->else_node);
  }
  return seen.size();
}
