#include "bdd/detail/bdd_cache.h"

#include <algorithm>

namespace bdd_detail {

namespace {

constexpr std::size_t initial_entries = 1u << 12;  // small managers stay small
constexpr std::size_t max_entries = 1u << 17;  // 5 MB: larger tables lose more to memory latency than they gain in hits

}  // namespace

bdd_cache::bdd_cache() : entries_(initial_entries) {}

void bdd_cache::grow_to(std::size_t wanted) {
  std::size_t n = entries_.size();
  while (n < wanted && n < max_entries) n *= 2;
  if (n == entries_.size()) return;
  entries_.assign(n, entry{});  // entries are placed by size: start afresh
}

void bdd_cache::clear() { std::fill(entries_.begin(), entries_.end(), entry{}); }

}  // namespace bdd_detail
