#include "bdd/detail/bdd_unique_table.h"

#include <cstdint>

#include "bdd/bdd.h"

namespace {

constexpr std::size_t initial_buckets = 1u << 10;  // power of two for masking
constexpr std::size_t max_load = 1;                // entries per bucket before doubling

}  // namespace

bdd_unique_table::bdd_unique_table() : buckets_(initial_buckets, nullptr) {}

bdd_node* bdd_unique_table::next_of(const bdd_node* n) { return n->next_in_map; }

std::size_t bdd_unique_table::slot(long id, const bdd_node* t, const bdd_node* e, int link) const {
  std::uint64_t h = static_cast<std::uint64_t>(id) * 0x9E3779B97F4A7C15ull;
  h += reinterpret_cast<std::uintptr_t>(t) * 0xC2B2AE3D27D4EB4Full;
  h ^= (reinterpret_cast<std::uintptr_t>(e) + static_cast<std::uint64_t>(link < 0)) *
       0x165667B19E3779F9ull;
  h ^= h >> 31;
  return static_cast<std::size_t>(h) & (buckets_.size() - 1);
}

bdd_node* bdd_unique_table::find(long id, const bdd_node* then_node, const bdd_node* else_node,
                                 int else_link) const {
  for (bdd_node* n = buckets_[slot(id, then_node, else_node, else_link)]; n != nullptr;
       n = n->next_in_map)
    if (n->id == id && n->then_node == then_node && n->else_node == else_node &&
        n->else_link_type == else_link)
      return n;
  return nullptr;
}

bdd_node* bdd_unique_table::insert_or_replace(bdd_node* n) {
  bdd_node* old = remove_key_of(n);
  if (count_ >= buckets_.size() * max_load) grow();
  bdd_node*& head = buckets_[slot(n->id, n->then_node, n->else_node, n->else_link_type)];
  n->next_in_map = head;
  head = n;
  ++count_;
  return old;
}

bdd_node* bdd_unique_table::remove_key_of(const bdd_node* key) {
  bdd_node** at = &buckets_[slot(key->id, key->then_node, key->else_node, key->else_link_type)];
  for (; *at != nullptr; at = &(*at)->next_in_map) {
    bdd_node* n = *at;
    if (n->id == key->id && n->then_node == key->then_node && n->else_node == key->else_node &&
        n->else_link_type == key->else_link_type) {
      *at = n->next_in_map;
      n->next_in_map = nullptr;
      --count_;
      return n;
    }
  }
  return nullptr;
}

void bdd_unique_table::grow() {
  std::vector<bdd_node*> old(buckets_.size() * 2, nullptr);
  old.swap(buckets_);
  for (bdd_node* head : old)
    for (bdd_node* n = head; n != nullptr;) {
      bdd_node* next = n->next_in_map;
      bdd_node*& to = buckets_[slot(n->id, n->then_node, n->else_node, n->else_link_type)];
      n->next_in_map = to;
      to = n;
      n = next;
    }
}
