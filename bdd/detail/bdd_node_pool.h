#pragma once
// Storage for nodes: blocks filled in address order and then reused through a
// free list, so that a node costs no allocator header and a collection can read
// the nodes in the order they lie in memory. Blocks double from 64 KB to 2 MB
// and stay at 2 MB; those of 2 MB are on huge pages, where the system has them,
// while the small first ones come from the ordinary heap, so that a manager of
// a few hundred nodes takes a few kilobytes, already mapped when a manager
// before it has freed them. Every block is cut into 64 KB segments aligned on
// their size, whose first slot names the owner, so that a node finds its
// manager from its address. Under AddressSanitizer every node is a separate
// allocation after its own owner slot instead, so that a use after collection
// is reported; the pool then cannot be walked.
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
    return allocate_in_new_segment();
  }
  // Marks the slot free (its id becomes free_id) and keeps it for reuse; the
  // slot freed last is reused first.
  void deallocate(bdd_node* n);
  // The owner named when the pool that holds n was made.
  static bddpp_manager* owner_of(const bdd_node* n) {
    const auto address = reinterpret_cast<std::uintptr_t>(n);
    const std::uintptr_t header =
        walkable ? address & ~(segment_bytes - 1) : address - sizeof(bdd_node);
    return reinterpret_cast<const segment_header*>(header)->owner;
  }
  // Slots handed out at least once: what a walk reads.
  std::size_t slots_in_use() const {
    return opened_slots_ - static_cast<std::size_t>(fresh_end_ - fresh_);
  }
  std::size_t memory_bytes() const;

  // Calls f on every slot handed out at least once, free ones included (their
  // id is free_id), in decreasing address order. Only when walkable.
  template <class F>
  void for_each_slot_downwards(F&& f) const {
    for (auto b = blocks_.rbegin(); b != blocks_.rend(); ++b) {
      bdd_node* const start = b->start;
      for (bdd_node* segment = start + b->slots; segment != start;) {
        segment -= slots_per_segment;
        bdd_node* const first = segment + 1;
        bdd_node* n = segment + slots_per_segment;
        if (segment >= next_segment_ && segment < block_end_) continue;  // not opened yet
        if (fresh_end_ == n) n = fresh_;  // the segment being filled
        while (n != first) f(--n);
      }
    }
  }

 private:
  struct segment_header {
    bddpp_manager* owner;
  };
  struct block {
    bdd_node* start;
    std::size_t slots;  // a multiple of slots_per_segment
    bool operator<(const block& other) const { return start < other.start; }
  };
  static_assert(sizeof(segment_header) <= sizeof(bdd_node), "the owner fits in one slot");
  static constexpr std::size_t segment_bytes = std::size_t{64} << 10;
  static constexpr std::size_t slots_per_segment = segment_bytes / sizeof(bdd_node);
  void* allocate_in_new_segment();
  void add_block();
  // Makes `segment` the one being filled and returns its first free slot.
  bdd_node* open_segment(bdd_node* segment);

  bddpp_manager* owner_;
  std::vector<block> blocks_;       // in increasing address order
  bdd_node* free_ = nullptr;        // free list, linked through then_node
  bdd_node* fresh_ = nullptr;       // never used slots of the segment being filled
  bdd_node* fresh_end_ = nullptr;
  bdd_node* next_segment_ = nullptr;  // the newest block's segments not opened yet
  bdd_node* block_end_ = nullptr;
  std::size_t block_bytes_ = 0;     // size of the newest block
  std::size_t opened_slots_ = 0;    // node slots of the segments opened so far
  std::size_t individual_ = 0;      // separate allocations alive, when not walkable
};
