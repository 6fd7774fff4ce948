#include "bdd/detail/bdd_node_pool.h"

#include <algorithm>
#include <new>

#include "bdd/detail/bdd_large_allocator.h"

namespace {

constexpr std::align_val_t node_alignment{64};  // separate nodes start on a cache line

using block_allocator = bdd_detail::large_allocator<bdd_node>;

}  // namespace

bdd_node_pool::~bdd_node_pool() {
  for (bdd_node* b : blocks_) block_allocator().deallocate(b, slots_per_block);
}

void* bdd_node_pool::allocate_in_new_block() {
  if (!walkable) {
    // The owner slot just before the node.
    ++individual_;
    auto* pair = static_cast<bdd_node*>(::operator new(2 * sizeof(bdd_node), node_alignment));
    reinterpret_cast<block_header*>(pair)->owner = owner_;
    return pair + 1;
  }
  static_assert(block_bytes == bdd_detail::huge_page_bytes, "blocks are aligned on their size");
  bdd_node* block = block_allocator().allocate(slots_per_block);
  reinterpret_cast<block_header*>(block)->owner = owner_;
  blocks_.insert(std::upper_bound(blocks_.begin(), blocks_.end(), block), block);
  fresh_ = block + 2;
  fresh_end_ = block + slots_per_block;
  return block + 1;
}

void bdd_node_pool::deallocate(bdd_node* n) {
  if (!walkable) {
    --individual_;
    ::operator delete(static_cast<void*>(n - 1), node_alignment);
    return;
  }
  n->id = free_id;
  n->then_node = free_;
  free_ = n;
}

std::size_t bdd_node_pool::slots_in_use() const {
  return blocks_.size() * (slots_per_block - 1) - static_cast<std::size_t>(fresh_end_ - fresh_);
}

std::size_t bdd_node_pool::memory_bytes() const {
  return blocks_.size() * block_bytes + individual_ * 2 * sizeof(bdd_node);
}
