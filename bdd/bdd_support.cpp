/*
 * Keeps one shared, reference-counted object for each distinct set of variable ids. acquire looks
 * the ids up in an open-addressing hash table and adds a set only if none is equal; release takes
 * a set out and frees it when its last reference goes. Set pointers stay valid while slots grow or
 * shift, but not beyond the life of the table.
 */
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "bdd/detail/bdd_support.h"

namespace {

constexpr std::size_t initial_slots = 1u << 6;  // power of two for masking
// Grow when half the slots are used: probes stay short, slots are only pointers.
constexpr std::size_t max_load_den = 2;
constexpr std::size_t allocation_overhead = 16;  // allocator header of each heap block

// The result depends on the order of the ids, and sets are compared element by element, so {1, 2}
// and {2, 1} would count as two sets: ids must arrive sorted.
std::size_t hash_ids(const std::vector<long>& ids) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (long id : ids) h = (h ^ static_cast<std::uint64_t>(id)) * 0x100000001b3ull;
  return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace

bool bdd_support::contains(long id) const {
  return std::binary_search(ids_.begin(), ids_.end(), id);
}

bdd_support_table::bdd_support_table()
    : empty_(new bdd_support()), slots_(initial_slots, nullptr) {
  empty_->hash_ = hash_ids(empty_->ids_);
  empty_->refs_ = 1;  // held by the table itself, never freed before it
  place(empty_);
  ++count_;
}

bdd_support_table::~bdd_support_table() {
  for (bdd_support* s : slots_) delete s;
}

void bdd_support_table::place(bdd_support* s) {
  std::size_t i = home(s->hash_);
  while (slots_[i] != nullptr) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = s;
}

void bdd_support_table::grow() {
  std::vector<bdd_support*> old(slots_.size() * 2, nullptr);
  old.swap(slots_);
  for (bdd_support* s : old)
    if (s != nullptr) place(s);
}

const bdd_support* bdd_support_table::intern_merged() {
  const std::size_t h = hash_ids(merged_);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = home(h); slots_[i] != nullptr; i = (i + 1) & mask)
    if (slots_[i]->hash_ == h && slots_[i]->ids_ == merged_) return slots_[i];
  // Growing comes first so that place finds a free slot: with 64 slots the 33rd set, the empty one
  // included, doubles them (33 * 2 > 64).
  if ((count_ + 1) * max_load_den > slots_.size()) grow();
  bdd_support* s = new bdd_support();
  s->ids_.assign(merged_.begin(), merged_.end());
  s->hash_ = h;
  id_bytes_ += s->ids_.capacity() * sizeof(long);
  place(s);
  ++count_;
  return s;
}

void bdd_support_table::erase(bdd_support* s) {
  // Backward-shift deletion keeps every probe run unbroken.
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = home(s->hash_);
  while (slots_[i] != s) i = (i + 1) & mask;
  for (std::size_t j = (i + 1) & mask; slots_[j] != nullptr; j = (j + 1) & mask) {
    const std::size_t k = home(slots_[j]->hash_);
    // An entry stays if its home k lies cyclically after the hole i and no further than j. With 64
    // slots, i = 62 and j = 1, home 63 stays while home 62 moves into the hole.
    const bool home_in_between = i <= j ? (i < k && k <= j) : (i < k || k <= j);
    if (home_in_between) continue;
    slots_[i] = slots_[j];
    i = j;
  }
  slots_[i] = nullptr;
  --count_;
}

const bdd_support* bdd_support_table::acquire(const std::vector<long>& ids) {
  merged_ = ids;
  const bdd_support* result = ids.empty() ? empty_ : intern_merged();
  ++const_cast<bdd_support*>(result)->refs_;
  return result;
}

void bdd_support_table::release(const bdd_support* s) {
  bdd_support* m = const_cast<bdd_support*>(s);
  if (--m->refs_ > 0 || m == empty_) return;
  // Unlinking precedes the delete because erase searches by the set's stored hash.
  erase(m);
  id_bytes_ -= m->ids_.capacity() * sizeof(long);
  delete m;
}

std::size_t bdd_support_table::memory_bytes() const {
  // Each set is two heap blocks: the object and its id vector.
  return count_ * (sizeof(bdd_support) + 2 * allocation_overhead) + id_bytes_ +
         slots_.size() * sizeof(bdd_support*);
}
