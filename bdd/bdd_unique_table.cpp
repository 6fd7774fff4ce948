/*
 * Holds nodes in an open-addressing hash table, found by variable id, children and else-link type.
 * A slot is one word with the node's address, a tag from its hash and its distance from the home
 * slot; zero means empty. Lookups scan from home to the first empty slot, so insertion, removal
 * and growth must leave no gap in such a run. The table does not free the nodes.
 */
#include "bdd/detail/bdd_unique_table.h"

#include "bdd/bdd.h"

namespace {

constexpr std::size_t initial_slots = 1u << 8;  // power of two for masking; 2 KB
// Grow when more than 3/4 of the slots are used: probes stay short.
constexpr std::size_t max_load_num = 3;
constexpr std::size_t max_load_den = 4;

}  // namespace

bdd_unique_table::bdd_unique_table() : slots_(initial_slots, 0) {}

std::size_t bdd_unique_table::locate(const bdd_node* key) const {
  const std::uint64_t h = hash_of(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    const std::uintptr_t s = slots_[i];
    if (s == 0) return npos;
    // A differing tag rules the node out without reading it from memory.
    if ((s & tag_mask) != tag_of(h)) continue;
    const bdd_node* n = node_of(s);
    if (n->then_node == key->then_node && n->else_node == key->else_node && n->id == key->id &&
        n->else_link_type == key->else_link_type)
      return i;
  }
}

std::size_t bdd_unique_table::distance_at(std::size_t slot) const {
  const std::uintptr_t d = slots_[slot] >> distance_shift;
  // A distance too large for the field is worked out from the hash, modulo the size: slot 2 with
  // home 254 of 256 gives 4.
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
  // 256 slots take 192 nodes (192 * 4 = 768); the 193rd doubles them first. No node with the same
  // key may be present, as place does not look for one.
  if ((count_ + 1) * max_load_den > slots_.size() * max_load_num) grow();
  place(n, hash_of(n));
  ++count_;
}

bdd_node* bdd_unique_table::remove_key_of(const bdd_node* key) {
  const std::size_t i = locate(key);
  if (i == npos) return nullptr;
  bdd_node* removed = node_of(slots_[i]);
  remove_at(i);
  return removed;
}

// Matches by address and reads no field of n, so it works even after the node's key has changed,
// given the hash it was stored under.
bool bdd_unique_table::remove(const bdd_node* n, std::uint64_t key_hash) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(n);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key_hash & mask;; i = (i + 1) & mask) {
    const std::uintptr_t s = slots_[i];
    if (s == 0) return false;
    if ((s & address_mask) == address) {
      remove_at(i);
      return true;
    }
  }
}

void bdd_unique_table::remove_at(std::size_t i) {
  // Backward-shift deletion: move each later entry of the probe run into the
  // hole when that brings it no nearer than its home, so that no search stops early.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t j = (i + 1) & mask; slots_[j] != 0; j = (j + 1) & mask) {
    const std::size_t distance = distance_at(j);
    const std::size_t gap = (j - i) & mask;
    if (distance < gap) continue;
    // With the hole at 10, an entry at 12 with distance 3 (home 9) moves and gets distance 1; with
    // distance 1 (home 11) it stays.
    put(i, slots_[j], distance - gap);
    i = j;
  }
  slots_[i] = 0;
  --count_;
}

void bdd_unique_table::grow() {
  bdd_unique_table bigger;
  bigger.slots_.assign(slots_.size() * 2, 0);
  for_each([&](bdd_node* n) { bigger.place(n, hash_of(n)); });
  slots_.swap(bigger.slots_);
}
