/*
 * Supplies node storage from blocks cut into segments, each with its first slot given to the
 * owning manager. Freed slots are chained for reuse. Where the pool is not walkable, each node is
 * allocated separately behind an owner slot of its own.
 */
#include "bdd/detail/bdd_node_pool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "bdd/detail/bdd_large_allocator.h"

namespace {

constexpr std::align_val_t node_alignment{64};  // separate nodes start on a cache line

}  // namespace

bdd_node_pool::~bdd_node_pool() {
  for (const block& b : blocks_) std::free(b.start);
}

void* bdd_node_pool::allocate_in_new_segment() {
  if (!walkable) {
    // The owner slot just before the node.
    ++individual_;
    auto* pair = static_cast<bdd_node*>(::operator new(2 * sizeof(bdd_node), node_alignment));
    reinterpret_cast<segment_header*>(pair)->owner = owner_;
    // The caller gets the second slot; deallocate() steps back one to free the pair.
    return pair + 1;
  }
  if (next_segment_ == block_end_) add_block();
  bdd_node* segment = next_segment_;
  next_segment_ += slots_per_segment;
  return open_segment(segment);
}

bdd_node* bdd_node_pool::open_segment(bdd_node* segment) {
  reinterpret_cast<segment_header*>(segment)->owner = owner_;
  // Slot 0 holds the owner and slot 1 is handed out now, so fresh slots begin at 2.
  fresh_ = segment + 2;
  fresh_end_ = segment + slots_per_segment;
  opened_slots_ += slots_per_segment - 1;
  return segment + 1;
}

void bdd_node_pool::add_block() {
  const std::size_t huge = bdd_detail::huge_page_bytes;
  // Blocks double from one segment up to a huge page, so small managers stay small.
  block_bytes_ = block_bytes_ == 0 ? segment_bytes : std::min(2 * block_bytes_, huge);
  void* p = block_bytes_ < huge ? std::aligned_alloc(block_bytes_, block_bytes_)
                                : bdd_detail::allocate_huge_page_block(block_bytes_, true);
  if (p == nullptr) throw std::bad_alloc();
  const block b{static_cast<bdd_node*>(p), block_bytes_ / sizeof(bdd_node)};
  blocks_.insert(std::upper_bound(blocks_.begin(), blocks_.end(), b), b);
  next_segment_ = b.start;
  block_end_ = b.start + b.slots;
}

void bdd_node_pool::deallocate(bdd_node* n) {
  if (!walkable) {
    --individual_;
    ::operator delete(static_cast<void*>(n - 1), node_alignment);
    return;
  }
  // The mark tells a walk over the slots to skip this one; then_node now links the free list, last
  // freed first.
  n->id = free_id;
  n->then_node = free_;
  free_ = n;
}

std::size_t bdd_node_pool::memory_bytes() const {
  std::size_t bytes = individual_ * 2 * sizeof(bdd_node);
  for (const block& b : blocks_) bytes += b.slots * sizeof(bdd_node);
  return bytes;
}
