#include "bdd/detail/bdd_node_pool.h"

#include <new>

#include "bdd/bdd.h"

namespace {

constexpr std::align_val_t node_alignment{64};  // blocks start on a cache line
constexpr std::size_t slots_per_block = 1u << 12;  // 160 KB blocks: few allocator calls

#if defined(__SANITIZE_ADDRESS__)
constexpr bool separate_allocations = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool separate_allocations = true;
#else
constexpr bool separate_allocations = false;
#endif
#else
constexpr bool separate_allocations = false;
#endif

}  // namespace

bdd_node_pool::~bdd_node_pool() {
  for (void* b : blocks_) ::operator delete(b, node_alignment);
}

void* bdd_node_pool::allocate() {
  if (separate_allocations) {
    ++individual_;
    return ::operator new(sizeof(bdd_node), node_alignment);
  }
  if (free_ == nullptr) {
    static_assert(sizeof(bdd_node) >= sizeof(free_slot), "a free slot lives in a node's place");
    char* block =
        static_cast<char*>(::operator new(slots_per_block * sizeof(bdd_node), node_alignment));
    blocks_.push_back(block);
    for (std::size_t i = slots_per_block; i-- > 0;) {
      auto* s = reinterpret_cast<free_slot*>(block + i * sizeof(bdd_node));
      s->next = free_;
      free_ = s;
    }
  }
  free_slot* s = free_;
  free_ = s->next;
  return s;
}

void bdd_node_pool::deallocate(void* p) {
  if (separate_allocations) {
    --individual_;
    ::operator delete(p, node_alignment);
    return;
  }
  auto* s = static_cast<free_slot*>(p);
  s->next = free_;
  free_ = s;
}

std::size_t bdd_node_pool::memory_bytes() const {
  return (blocks_.size() * slots_per_block + individual_) * sizeof(bdd_node);
}
