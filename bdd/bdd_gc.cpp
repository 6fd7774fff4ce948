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
// Purging the computed table reads all of it: worth it only when at least one
// node in this many entries dies; below, the table is forgotten at once.
constexpr std::size_t purge_entries_per_dead_node = 32;

}  // namespace

void bddpp_manager::Bdd_gc() {
  // The unreferenced nodes, then everything that only they held. They are found
  // among the remembered candidates, or by a walk of the whole map when those
  // overflowed.
  auto collectable = [&](const bdd_node* n) {
    return n != node_one && var_nodes[n->id] != n && n->refs_number <= 0;
  };
  std::vector<bdd_node*> doomed;
  auto doom = [&](bdd_node* n) {
    if (n->mark != doomed_mark && collectable(n)) {
      n->mark = doomed_mark;
      doomed.push_back(n);
    }
  };
  if (candidates_overflow_) map.for_each(doom);
  else for (bdd_node* n : candidates_) doom(n);
  candidates_.clear();
  candidates_overflow_ = false;
  constexpr std::size_t prefetch_distance = 8;  // doomed nodes lie at random addresses
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    if (i + prefetch_distance < doomed.size()) {
      __builtin_prefetch(doomed[i + prefetch_distance]->then_node);
      __builtin_prefetch(doomed[i + prefetch_distance]->else_node);
    }
    bdd_node* n = doomed[i];
    for (bdd_node* child : {n->then_node, n->else_node}) {
      --child->refs_number;
      doom(child);
    }
  }
  if (!doomed.empty()) {
    // Many dead nodes for the slots: sweep the map once. A few: remove each.
    // The sweep frees each dead node as it meets it, while its line is loaded.
    const bool sweep = doomed.size() * bulk_removal_ratio > map.bucket_count();
    if (sweep)
      map.remove_all([&](bdd_node* n) {
        if (n->mark != doomed_mark) return false;
        discard_node(n);
        return true;
      });
    else
      for (bdd_node* n : doomed) Map_suppress(n);
    // Cache entries that name a dead node are dropped, found by address so that
    // no live node is read; or the whole table is forgotten when reading it
    // would cost more than the collection itself.
    if (doomed.size() * purge_entries_per_dead_node >= cache_.size() && !sweep) {
      std::vector<const bdd_node*> dead(doomed.begin(), doomed.end());
      std::sort(dead.begin(), dead.end());
      cache_.purge([&](bdd_detail::edge e) {
        const bdd_node* n = bdd_detail::edge_node(e);
        return n >= dead.front() && n <= dead.back() &&
               std::binary_search(dead.begin(), dead.end(), n);
      });
    } else {
      cache_.clear();
    }
    if (!sweep)
      for (bdd_node* n : doomed) discard_node(n);  // child counts are already taken back
  }
  ++gc_calls;
}
