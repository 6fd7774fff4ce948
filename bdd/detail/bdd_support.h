#pragma once
// Support sets of nodes, interned: every distinct set of variable ids is stored
// once and shared by all nodes that depend on exactly those variables.
#include <cstddef>
#include <set>
#include <vector>

class bdd_support {
 public:
  // Ids in increasing order.
  const std::vector<long>& ids() const { return ids_; }
  std::size_t size() const { return ids_.size(); }
  bool contains(long id) const;
  std::set<long> to_set() const { return std::set<long>(ids_.begin(), ids_.end()); }

 private:
  friend class bdd_support_table;
  std::vector<long> ids_;
  std::size_t hash_ = 0;
  long refs_ = 0;
};

class bdd_support_table {
 public:
  bdd_support_table();
  ~bdd_support_table();
  bdd_support_table(const bdd_support_table&) = delete;
  bdd_support_table& operator=(const bdd_support_table&) = delete;

  const bdd_support* empty() const { return empty_; }
  // The interned set {id} ∪ a ∪ b, with one reference counted for the caller.
  const bdd_support* acquire_union(long id, const bdd_support* a, const bdd_support* b);
  // Drops one reference; a set nobody holds is freed.
  void release(const bdd_support* s);
  std::size_t distinct_sets() const { return count_; }
  std::size_t memory_bytes() const;

 private:
  // Remembers recent unions so that building many nodes with the same children
  // supports does not merge and hash the same vectors again.
  struct union_entry {
    const bdd_support* a = nullptr;
    const bdd_support* b = nullptr;
    long id = -1;
    const bdd_support* result = nullptr;
  };
  static constexpr std::size_t union_cache_size = 1u << 13;  // power of two for masking

  const bdd_support* intern_merged();  // the set held in merged_, interned
  std::size_t home(std::size_t hash) const { return hash & (slots_.size() - 1); }
  void place(bdd_support* s);
  void erase(bdd_support* s);
  void grow();

  bdd_support* empty_;
  // Open addressing with linear probing; every set carries its own hash.
  std::vector<bdd_support*> slots_;
  std::size_t count_ = 0;
  std::size_t id_bytes_ = 0;  // heap bytes of all id vectors
  std::vector<union_entry> unions_;
  std::vector<long> merged_;  // scratch buffer of the union being built
  bool unions_stale_ = false;  // a set was freed: cached unions may name its address
};
