#include "bdd/detail/bdd_cache.h"

#include <algorithm>

namespace bdd_detail {

namespace {

// 5 MB: larger tables lose more to memory latency than they gain in hits.
constexpr std::size_t cache_entries = 1u << 17;

}  // namespace

bdd_cache::bdd_cache() : entries_(cache_entries) {}

void bdd_cache::wipe() {
  std::fill(entries_.begin(), entries_.end(), entry{});
  epoch_ = 1;
}

}  // namespace bdd_detail
