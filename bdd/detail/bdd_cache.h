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
  count_of_ops
};

struct cache_stats {
  std::uint64_t lookups = 0;
  std::uint64_t hits = 0;
};

class bdd_cache {
 public:
  bdd_cache();
  bool lookup(cache_op op, edge a, edge b, edge c, edge& result) {
    ++stats_.lookups;
    const entry& x = entries_[slot(op, a, b, c)];
    if (x.a != (a | op_bits(op)) || x.b != b || x.c != c || (x.result & tag_mask) != epoch_bits())
      return false;
    ++stats_.hits;
    result = x.result & ~tag_mask;
    return true;
  }
  void store(cache_op op, edge a, edge b, edge c, edge result) {
    entries_[slot(op, a, b, c)] = entry{a | op_bits(op), b, c, result | epoch_bits()};
  }
  // Forgets every entry at once: entries of an older epoch never match.
  void clear() {
    if (++epoch_ > max_epoch) wipe();
  }
  // Doubles the table, emptied; false (and nothing done) once it has reached
  // its largest size.
  bool grow();
  std::size_t size() const { return entries_.size(); }
  std::size_t memory_bytes() const { return entries_.size() * sizeof(entry); }
  const cache_stats& stats() const { return stats_; }

 private:
  // Edges point to 32-byte aligned nodes and use bit 0 for the link type: bits
  // 1 to 4 are free. The operation goes there in the first operand, the epoch
  // in the result, so that an entry takes 32 bytes, two to a cache line, and a
  // lookup reads one line.
  static constexpr int tag_shift = 1;
  static constexpr edge tag_mask = edge{0xF} << tag_shift;
  static constexpr std::uint32_t max_epoch = 0xF;
  static edge op_bits(cache_op op) { return static_cast<edge>(op) << tag_shift; }
  edge epoch_bits() const { return static_cast<edge>(epoch_) << tag_shift; }
  struct entry {
    edge a = 0, b = 0, c = 0, result = 0;  // an empty entry has epoch 0: it never matches
  };
  static_assert(sizeof(entry) == 32, "an entry takes four words");
  static_assert(static_cast<edge>(cache_op::count_of_ops) <= max_epoch + 1, "an operation fits in four bits");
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
