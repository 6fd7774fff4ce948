#include "bdd/detail/bdd_node_pool.h"

#include <new>

namespace {

constexpr std::align_val_t node_alignment{64};  // blocks start on a cache line

}  // namespace

bdd_node_pool::~bdd_node_pool() {
  for (bdd_node* b : blocks_) ::operator delete(b, node_alignment);
}

void* bdd_node_pool::allocate_in_new_block() {
  if (!walkable) {
    ++individual_;
    return ::operator new(sizeof(bdd_node), node_alignment);
  }
  auto* block =
      static_cast<bdd_node*>(::operator new(slots_per_block * sizeof(bdd_node), node_alignment));
  blocks_.insert(std::upper_bound(blocks_.begin(), blocks_.end(), block), block);
  fresh_ = block + 1;
  fresh_end_ = block + slots_per_block;
  return block;
}

void bdd_node_pool::deallocate(bdd_node* n) {
  if (!walkable) {
    --individual_;
    ::operator delete(static_cast<void*>(n), node_alignment);
    return;
  }
  n->id = free_id;
  n->then_node = free_;
  free_ = n;
}

std::size_t bdd_node_pool::slots_in_use() const {
  return blocks_.size() * slots_per_block - static_cast<std::size_t>(fresh_end_ - fresh_);
}

std::size_t bdd_node_pool::memory_bytes() const {
  return (blocks_.size() * slots_per_block + individual_) * sizeof(bdd_node);
}
