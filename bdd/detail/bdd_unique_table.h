#pragma once
// The node map: an open-addressing hash table keyed on the whole tuple
// (variable id, then node, else node, else-link type), with linear probing. Each
// slot holds a node address and, in the unused top 16 bits, 8 bits of its key's
// hash and its distance from its home slot: most probes that cannot match are
// rejected without reading the node, and deletions move entries without reading
// the nodes either.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bdd/detail/bdd_large_allocator.h"
#include "bdd/detail/bdd_node.h"

class bdd_unique_table {
 public:
  bdd_unique_table();

  bdd_node* find(long id, const bdd_node* then_node, const bdd_node* else_node,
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
  // Enters n, replacing a node with the same key if there is one (which is returned).
  bdd_node* insert_or_replace(bdd_node* n);
  // Enters n, whose key the caller has just looked up in vain.
  void insert_new(bdd_node* n);
  // Removes the entry with n's key, if present; returns the removed node.
  bdd_node* remove_key_of(const bdd_node* n);
  // Removes n itself, whose key hashes to `key_hash`, found by its address: no
  // node is read. False if absent.
  bool remove(const bdd_node* n, std::uint64_t key_hash);
  // Starts loading the slot where the search for a key with this hash begins.
  void prefetch_home(std::uint64_t key_hash) const {
    __builtin_prefetch(&slots_[key_hash & (slots_.size() - 1)], 1);
  }
  static std::uint64_t hash_of(const bdd_node* n) {
    return hash(n->id, n->then_node, n->else_node, n->else_link_type);
  }
  std::size_t size() const { return count_; }
  std::size_t bucket_count() const { return slots_.size(); }

  // Calls f on every node; f must not change the table. Nodes lie in random
  // order in memory, so nodes a few slots ahead are requested early.
  template <class F>
  void for_each(F&& f) const {
    constexpr std::size_t prefetch_distance = 32;
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (i + prefetch_distance < n && slots_[i + prefetch_distance] != 0)
        __builtin_prefetch(node_of(slots_[i + prefetch_distance]));
      if (slots_[i] != 0) f(node_of(slots_[i]));
    }
  }

 private:
  static constexpr int tag_shift = 48;  // user-space addresses fit in the low 48 bits
  static constexpr int distance_shift = 56;
  static constexpr std::uintptr_t address_mask = (std::uintptr_t{1} << tag_shift) - 1;
  static constexpr std::uintptr_t tag_mask = std::uintptr_t{0xFF} << tag_shift;
  static constexpr std::uintptr_t unknown_distance = 0xFF;  // too far: read the node instead

  static bdd_node* node_of(std::uintptr_t s) { return reinterpret_cast<bdd_node*>(s & address_mask); }
  static std::uint64_t hash(long id, const bdd_node* t, const bdd_node* e, int link) {
    // Node addresses share their low bits and step by the node size: mix all bits
    // of the key into both ends of the hash (low bits pick the slot, high bits the tag).
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(t) ^ (static_cast<std::uint64_t>(id) << 48);
    h = (h ^ (h >> 33)) * 0xff51afd7ed558ccdull;
    h ^= reinterpret_cast<std::uintptr_t>(e) + static_cast<std::uint64_t>(link < 0);
    h = (h ^ (h >> 33)) * 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 29);
  }
  static std::uintptr_t tag_of(std::uint64_t h) { return static_cast<std::uintptr_t>(h >> 56) << tag_shift; }
  std::size_t locate(const bdd_node* key) const;  // slot of the entry with key's tuple, or npos
  std::size_t distance_at(std::size_t slot) const;  // how far the entry sits from its home
  void put(std::size_t slot, std::uintptr_t entry_without_distance, std::size_t distance);
  void place(bdd_node* n, std::uint64_t h);
  void remove_at(std::size_t slot);
  void grow();

  static constexpr std::size_t npos = ~std::size_t{0};
  using slot_array = std::vector<std::uintptr_t, bdd_detail::large_allocator<std::uintptr_t>>;
  slot_array slots_;
  std::size_t count_ = 0;
};
