// Garbage collection: frees every node that no handle and no parent holds.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "bdd/bdd.h"

namespace {

// Mark of a node chosen for collection while the computed table is purged.
constexpr std::int16_t doomed_mark = std::numeric_limits<std::int16_t>::min();
// Above one dead node in this many, sweeping the whole map beats removing each.
constexpr std::size_t bulk_removal_ratio = 16;

}  // namespace

void bddpp_manager::Bdd_gc() {
  // Collect the unreferenced nodes, then everything that only they held; the
  // result is the fixpoint of repeated walks over the map.
  auto collectable = [&](const bdd_node* n) {
    return n != node_one && var_nodes[n->id] != n && n->refs_number <= 0;
  };
  std::vector<bdd_node*> doomed;
  map.for_each([&](bdd_node* n) {
    if (collectable(n)) doomed.push_back(n);
  });
  for (bdd_node* n : doomed) n->mark = doomed_mark;
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    bdd_node* n = doomed[i];
    for (bdd_node* child : {n->then_node, n->else_node}) {
      --child->refs_number;
      if (child->mark != doomed_mark && collectable(child)) {
        child->mark = doomed_mark;
        doomed.push_back(child);
      }
    }
  }
  if (!doomed.empty()) {
    // Many dead nodes: sweep the map once and start the operation cache afresh.
    // A few: remove them one by one and drop the cache entries that name them,
    // found by address so that no live node is read.
    if (doomed.size() * bulk_removal_ratio > map.size()) {
      map.remove_all([](const bdd_node* n) { return n->mark == doomed_mark; });
      cache_.clear();
    } else {
      for (bdd_node* n : doomed) Map_suppress(n);
      std::vector<const bdd_node*> dead(doomed.begin(), doomed.end());
      std::sort(dead.begin(), dead.end());
      cache_.purge([&](bdd_detail::edge e) {
        const bdd_node* n = bdd_detail::edge_node(e);
        return n >= dead.front() && n <= dead.back() &&
               std::binary_search(dead.begin(), dead.end(), n);
      });
    }
    for (bdd_node* n : doomed) discard_node(n);  // child counts are already taken back
  }
  ++gc_calls;
}
