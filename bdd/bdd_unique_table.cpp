#include "bdd/detail/bdd_unique_table.h"

#include "bdd/bdd.h"

namespace {

constexpr std::size_t initial_slots = 1u << 12;  // power of two for masking
// Grow when more than 3/4 of the slots are used: probes stay short.
constexpr std::size_t max_load_num = 3;
constexpr std::size_t max_load_den = 4;

}  // namespace

bdd_unique_table::bdd_unique_table() : slots_(initial_slots, 0) {}

std::uint64_t bdd_unique_table::hash(long id, const bdd_node* t, const bdd_node* e, int link) {
  // Node addresses share their low bits and step by the node size: mix all bits
  // of the key into both ends of the hash (low bits pick the slot, high bits the tag).
  std::uint64_t h = reinterpret_cast<std::uintptr_t>(t) ^ (static_cast<std::uint64_t>(id) << 48);
  h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdull;
  h ^= reinterpret_cast<std::uintptr_t>(e) + static_cast<std::uint64_t>(link < 0);
  h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 29);
}

std::uint64_t bdd_unique_table::hash_of(const bdd_node* n) {
  return hash(n->id, n->then_node, n->else_node, n->else_link_type);
}

bdd_node* bdd_unique_table::find(long id, const bdd_node* then_node, const bdd_node* else_node,
                                 int else_link) const {
  const std::uint64_t h = hash(id, then_node, else_node, else_link);
  const std::uintptr_t tag = tag_of(h);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    const std::uintptr_t s = slots_[i];
    if (s == 0) return nullptr;
    if ((s & tag_mask) != tag) continue;
    bdd_node* n = node_of(s);
    if (n->then_node == then_node && n->else_node == else_node && n->id == id &&
        n->else_link_type == else_link)
      return n;
  }
}

std::size_t bdd_unique_table::locate(const bdd_node* key) const {
  const std::uint64_t h = hash_of(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    const std::uintptr_t s = slots_[i];
    if (s == 0) return npos;
    if ((s & tag_mask) != tag_of(h)) continue;
    const bdd_node* n = node_of(s);
    if (n->then_node == key->then_node && n->else_node == key->else_node && n->id == key->id &&
        n->else_link_type == key->else_link_type)
      return i;
  }
}

std::size_t bdd_unique_table::distance_at(std::size_t slot) const {
  const std::uintptr_t d = slots_[slot] >> distance_shift;
  if (d != unknown_distance) return d;
  const std::size_t mask = slots_.size() - 1;
  return (slot - (hash_of(node_of(slots_[slot])) & mask)) & mask;
}

void bdd_unique_table::put(std::size_t slot, std::uintptr_t entry, std::size_t distance) {
  const std::uintptr_t d = distance < unknown_distance ? distance : unknown_distance;
  slots_[slot] = (entry & (address_mask | tag_mask)) | (d << distance_shift);
}

void bdd_unique_table::place(bdd_node* n, std::uint64_t h) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = h & mask;
  std::size_t distance = 0;
  for (; slots_[i] != 0; i = (i + 1) & mask) ++distance;
  put(i, reinterpret_cast<std::uintptr_t>(n) | tag_of(h), distance);
}

bdd_node* bdd_unique_table::insert_or_replace(bdd_node* n) {
  bdd_node* old = remove_key_of(n);
  insert_new(n);
  return old;
}

void bdd_unique_table::insert_new(bdd_node* n) {
  if ((count_ + 1) * max_load_den > slots_.size() * max_load_num) grow();
  place(n, hash_of(n));
  ++count_;
}

bdd_node* bdd_unique_table::remove_key_of(const bdd_node* key) {
  std::size_t i = locate(key);
  if (i == npos) return nullptr;
  bdd_node* removed = node_of(slots_[i]);
  // Backward-shift deletion: move each later entry of the probe run into the
  // hole when that brings it no nearer than its home, so that no search stops early.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t j = (i + 1) & mask; slots_[j] != 0; j = (j + 1) & mask) {
    const std::size_t distance = distance_at(j);
    const std::size_t gap = (j - i) & mask;
    if (distance < gap) continue;
    put(i, slots_[j], distance - gap);
    i = j;
  }
  slots_[i] = 0;
  --count_;
  return removed;
}

std::size_t bdd_unique_table::first_empty_slot() const {
  std::size_t i = 0;
  while (slots_[i] != 0) ++i;  // the load factor always leaves empty slots
  return i;
}

void bdd_unique_table::close_gaps(std::size_t start) {
  // `start` was empty before the removals, so no entry's home lies before it in
  // the order walked here. Every entry in turn moves to the first empty slot
  // from its home on; the entries before it are settled already, so the slots
  // it skips stay occupied and every search still reaches it.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = 1; k <= mask; ++k) {
    const std::size_t i = (start + k) & mask;
    if (slots_[i] == 0) continue;
    const std::size_t distance = distance_at(i);
    if (distance == 0) continue;
    std::size_t to = (i - distance) & mask;
    std::size_t moved = 0;
    while (to != i && slots_[to] != 0) {
      to = (to + 1) & mask;
      ++moved;
    }
    if (to == i) continue;
    put(to, slots_[i], moved);
    slots_[i] = 0;
  }
}

void bdd_unique_table::grow() {
  bdd_unique_table bigger;
  bigger.slots_.assign(slots_.size() * 2, 0);
  for_each([&](bdd_node* n) { bigger.place(n, hash_of(n)); });
  slots_.swap(bigger.slots_);
}
