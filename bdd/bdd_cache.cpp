#include "bdd/detail/bdd_cache.h"

#include <algorithm>

namespace bdd_detail {

namespace {

// 40 KB for a fresh manager; at most 5 MB: larger tables lose more to memory
// latency than they gain in hits.
constexpr std::size_t first_entries = 1u << 10;
constexpr std::size_t max_entries = 1u << 17;

}  // namespace

bdd_cache::bdd_cache() : entries_(first_entries) {}

bool bdd_cache::grow() {
  if (entries_.size() >= max_entries) return false;
  // The entries are dropped, not moved: moving them scatters writes over the
  // whole new table and costs more than the few results they would have saved.
  std::vector<entry, large_allocator<entry>>(entries_.size() * 2).swap(entries_);
  epoch_ = 1;
  return true;
}

void bdd_cache::wipe() {
  std::fill(entries_.begin(), entries_.end(), entry{});
  epoch_ = 1;
}

}  // namespace bdd_detail
