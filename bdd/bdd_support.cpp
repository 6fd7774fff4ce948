#include "bdd/detail/bdd_support.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace {

std::size_t hash_ids(const std::vector<long>& ids) {
  std::size_t h = 0xcbf29ce484222325ull;
  for (long id : ids) h = (h ^ static_cast<std::size_t>(id)) * 0x100000001b3ull;
  return h;
}

}  // namespace

bool bdd_support::contains(long id) const {
  return std::binary_search(ids_.begin(), ids_.end(), id);
}

bdd_support_table::bdd_support_table() : unions_(union_cache_size) {
  empty_ = new bdd_support();
  empty_->hash_ = hash_ids(empty_->ids_);
  empty_->refs_ = 1;  // held by the table itself, never freed before it
  sets_.insert(empty_);
}

bdd_support_table::~bdd_support_table() {
  for (bdd_support* s : sets_) delete s;
}

const bdd_support* bdd_support_table::intern(std::vector<long>&& ids) {
  probe_.ids_ = std::move(ids);
  probe_.hash_ = hash_ids(probe_.ids_);
  auto found = sets_.find(&probe_);
  if (found != sets_.end()) return *found;
  bdd_support* s = new bdd_support();
  s->ids_ = std::move(probe_.ids_);
  s->ids_.shrink_to_fit();
  s->hash_ = probe_.hash_;
  sets_.insert(s);
  return s;
}

const bdd_support* bdd_support_table::acquire_union(long id, const bdd_support* a,
                                                    const bdd_support* b) {
  if (unions_stale_) {
    std::fill(unions_.begin(), unions_.end(), union_entry{});
    unions_stale_ = false;
  }
  if (b < a) std::swap(a, b);  // the union is symmetric; one cache slot per pair
  const std::size_t h =
      (reinterpret_cast<std::uintptr_t>(a) * 31 + reinterpret_cast<std::uintptr_t>(b) * 17 +
       static_cast<std::size_t>(id) * 0x9E3779B1u) >> 4;
  union_entry& slot = unions_[h & (union_cache_size - 1)];
  const bdd_support* result = nullptr;
  if (slot.a == a && slot.b == b && slot.id == id && slot.result != nullptr) {
    result = slot.result;
  } else {
    std::vector<long> merged;
    merged.reserve(a->ids_.size() + b->ids_.size() + 1);
    std::set_union(a->ids_.begin(), a->ids_.end(), b->ids_.begin(), b->ids_.end(),
                   std::back_inserter(merged));
    auto at = std::lower_bound(merged.begin(), merged.end(), id);
    if (at == merged.end() || *at != id) merged.insert(at, id);
    result = intern(std::move(merged));
    slot = union_entry{a, b, id, result};
  }
  ++const_cast<bdd_support*>(result)->refs_;
  return result;
}

void bdd_support_table::release(const bdd_support* s) {
  bdd_support* m = const_cast<bdd_support*>(s);
  if (--m->refs_ > 0 || m == empty_) return;
  unions_stale_ = true;
  sets_.erase(m);
  delete m;
}


std::size_t bdd_support_table::memory_bytes() const {
  // Each set: the object, its id vector, and the hash set's node and bucket.
  constexpr std::size_t set_node_bytes = 2 * sizeof(void*) + sizeof(std::size_t);
  std::size_t total = sets_.bucket_count() * sizeof(void*) + unions_.size() * sizeof(union_entry);
  for (const bdd_support* s : sets_)
    total += sizeof(bdd_support) + s->ids_.capacity() * sizeof(long) + set_node_bytes;
  return total;
}
