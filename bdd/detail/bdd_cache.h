#pragma once
// The computed table: a lossy, direct-mapped array of {operation, three
// operands, result}. It starts small and the manager grows it with the node
// map, so that a manager of a few hundred nodes costs kilobytes, not megabytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bdd/detail/bdd_edge.h"
#include "bdd/detail/bdd_large_allocator.h"

namespace bdd_detail {

enum class cache_op : std::uint32_t {
  none = 0,
  conj,      // (f, g) -> f AND g, operands ordered
  ite,       // (f, g, h) -> if f then g else h
  compose,   // (f, variable node, g) -> f with the variable replaced by g
  keep,      // (f, n) -> variables of index n or more quantified away; n is a number
  restrict,  // (f, cube) -> f restricted by the cube
  and_exist,  // (f, g, cube) -> exists cube. f AND g, f and g ordered
  exist,      // (f, cube) -> exists cube. f
  permute,    // (f, n) -> f renamed by the n-th distinct permutation; n is a number
  constrain,  // (f, c) -> generalised cofactor of f by c
  simplify,   // (f, c) -> f restricted to the care set c (Coudert-Madre restrict)
};

struct cache_stats {
  std::uint64_t lookups = 0;
  std::uint64_t hits = 0;
};

class bdd_cache {
 public:
  bdd_cache();
  // Doubles the table, keeping the entries still valid; false (and nothing
  // done) once it has reached its largest size.
  bool grow();
  bool lookup(cache_op op, edge a, edge b, edge c, edge& result) {
    ++stats_.lookups;
    const entry& x = entries_[slot(op, a, b, c)];
    if (x.op != op || x.a != a || x.b != b || x.c != c || x.epoch != epoch_) return false;
    ++stats_.hits;
    result = x.result;
    return true;
  }
  void store(cache_op op, edge a, edge b, edge c, edge result) {
    entries_[slot(op, a, b, c)] = entry{a, b, c, result, op, epoch_};
  }
  // Drops every entry whose operands or result mention a node for which dead() holds.
  template <class Dead>
  void purge(Dead&& dead) {
    for (entry& x : entries_) {
      if (x.op == cache_op::none || x.epoch != epoch_) continue;
      const bool b_is_node = x.op != cache_op::keep && x.op != cache_op::permute;
      const bool c_is_node =
          x.op == cache_op::ite || x.op == cache_op::compose || x.op == cache_op::and_exist;
      if (dead(x.a) || (b_is_node && dead(x.b)) || (c_is_node && dead(x.c)) || dead(x.result))
        x.op = cache_op::none;
    }
  }
  // Forgets every entry at once: entries of an older epoch never match.
  void clear() {
    if (++epoch_ == 0) wipe();
  }
  std::size_t size() const { return entries_.size(); }
  std::size_t memory_bytes() const { return entries_.size() * sizeof(entry); }
  const cache_stats& stats() const { return stats_; }

 private:
  struct entry {
    edge a = 0, b = 0, c = 0, result = 0;
    cache_op op = cache_op::none;
    std::uint32_t epoch = 0;  // fills the padding: an entry stays 40 bytes
  };
  void wipe();
  std::size_t slot(cache_op op, edge a, edge b, edge c) const {
    std::uint64_t h = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(b) + static_cast<std::uint64_t>(op)) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<std::uint64_t>(c) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & (entries_.size() - 1);
  }

  std::vector<entry, large_allocator<entry>> entries_;
  cache_stats stats_;
  std::uint32_t epoch_ = 1;
};

}  // namespace bdd_detail
