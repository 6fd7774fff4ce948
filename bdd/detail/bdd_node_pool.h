#pragma once
// Storage for nodes: blocks of node-sized slots with a free list, so that a node
// costs no allocator header. Under AddressSanitizer every node is a separate
// allocation instead, so that a use after collection is reported.
#include <cstddef>
#include <vector>

class bdd_node_pool {
 public:
  bdd_node_pool() = default;
  ~bdd_node_pool();
  bdd_node_pool(const bdd_node_pool&) = delete;
  bdd_node_pool& operator=(const bdd_node_pool&) = delete;

  void* allocate();
  void deallocate(void* p);
  std::size_t memory_bytes() const;

 private:
  struct free_slot {
    free_slot* next;
  };
  std::vector<void*> blocks_;
  free_slot* free_ = nullptr;
  std::size_t individual_ = 0;
};
