#pragma once
// When a loop of operations collects: once the node map has grown by a factor since the
// last collection, so that each collection's walk pays for itself in the garbage it frees.
#include <algorithm>
#include <cstddef>

#include "bdd/bdd.h"

class bdd_growth_collector {
 public:
  // Collects once the map holds at least `floor` nodes and `growth` times what the last
  // collection left, a count taken as at least `kept_floor`. Nothing is collected yet: the
  // first check compares with `kept` nodes.
  bdd_growth_collector(std::size_t floor, std::size_t growth, std::size_t kept_floor = 0,
                       std::size_t kept = 0)
      : floor_(floor), growth_(growth), kept_floor_(kept_floor), kept_(kept) {}

  // Collects when the map has grown enough; true when it did.
  bool collect_if_grown(bddpp_manager& m) {
    const std::size_t size = m.Node_count();
    if (size < floor_ || size < growth_ * kept_) return false;
    m.Bdd_gc();
    kept_ = std::max(m.Node_count(), kept_floor_);
    return true;
  }

 private:
  std::size_t floor_;
  std::size_t growth_;
  std::size_t kept_floor_;
  std::size_t kept_;
};
