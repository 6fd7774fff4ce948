#pragma once
// Storage for nodes: 2 MB blocks aligned on their size (huge pages, where the
// system has them), filled in address order and then reused through a free
// list, so that a node costs no allocator header and a collection can read the
// nodes in the order they lie in memory. The first slot of a block names the
// owner, so that a node finds its manager from its address. Under
// AddressSanitizer every node is a separate allocation after its own owner
// slot instead, so that a use after collection is reported; the pool then
// cannot be walked.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bdd/detail/bdd_node.h"

class bdd_node_pool {
 public:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool walkable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool walkable = false;
#else
  static constexpr bool walkable = true;
#endif
#else
  static constexpr bool walkable = true;
#endif
  // Variable id of a slot on the free list.
  static constexpr std::int32_t free_id = -2;

  explicit bdd_node_pool(bddpp_manager* owner) : owner_(owner) {}
  ~bdd_node_pool();
  bdd_node_pool(const bdd_node_pool&) = delete;
  bdd_node_pool& operator=(const bdd_node_pool&) = delete;

  void* allocate() {
    if (free_ != nullptr) {
      bdd_node* n = free_;
      free_ = n->then_node;
      // The next slot is written soon: start loading its line now.
      if (free_ != nullptr) __builtin_prefetch(free_, 1);
      return n;
    }
    if (fresh_ != fresh_end_) return fresh_++;
    return allocate_in_new_block();
  }
  // Marks the slot free (its id becomes free_id) and keeps it for reuse; the
  // slot freed last is reused first.
  void deallocate(bdd_node* n);
  // The owner named when the pool that holds n was made.
  static bddpp_manager* owner_of(const bdd_node* n) {
    const auto address = reinterpret_cast<std::uintptr_t>(n);
    const std::uintptr_t header =
        walkable ? address & ~(block_bytes - 1) : address - sizeof(bdd_node);
    return reinterpret_cast<const block_header*>(header)->owner;
  }
  // Slots handed out at least once: what a walk reads.
  std::size_t slots_in_use() const;
  std::size_t memory_bytes() const;

  // Calls f on every slot handed out at least once, free ones included (their
  // id is free_id), in decreasing address order. Only when walkable.
  template <class F>
  void for_each_slot_downwards(F&& f) const {
    for (auto b = blocks_.rbegin(); b != blocks_.rend(); ++b) {
      bdd_node* const first = *b + 1;
      bdd_node* n = *b + slots_per_block;
      if (fresh_ != fresh_end_ && fresh_end_ == n) n = fresh_;
      while (n != first) f(--n);
    }
  }

 private:
  struct block_header {
    bddpp_manager* owner;
  };
  static_assert(sizeof(block_header) <= sizeof(bdd_node), "the owner fits in one slot");
  static constexpr std::size_t block_bytes = std::size_t{2} << 20;
  static constexpr std::size_t slots_per_block = block_bytes / sizeof(bdd_node);
  void* allocate_in_new_block();

  bddpp_manager* owner_;
  std::vector<bdd_node*> blocks_;  // in increasing address order
  bdd_node* free_ = nullptr;       // free list, linked through then_node
  bdd_node* fresh_ = nullptr;      // never used slots of the newest block
  bdd_node* fresh_end_ = nullptr;
  std::size_t individual_ = 0;     // separate allocations alive, when not walkable
};
