#pragma once
// Support sets of nodes, interned: every distinct set of variable ids is stored
// once and shared by all nodes that depend on exactly those variables.
#include <cstddef>
#include <set>
#include <unordered_set>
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
  std::size_t distinct_sets() const { return sets_.size(); }
  std::size_t memory_bytes() const;

 private:
  struct by_content_hash {
    std::size_t operator()(const bdd_support* s) const { return s->hash_; }
  };
  struct by_content_equal {
    bool operator()(const bdd_support* a, const bdd_support* b) const {
      return a->hash_ == b->hash_ && a->ids_ == b->ids_;
    }
  };
  // Remembers recent unions so that building many nodes with the same children
  // supports does not merge and hash the same vectors again.
  struct union_entry {
    const bdd_support* a = nullptr;
    const bdd_support* b = nullptr;
    long id = -1;
    const bdd_support* result = nullptr;
  };
  static constexpr std::size_t union_cache_size = 1u << 12;  // power of two for masking

  const bdd_support* intern(std::vector<long>&& ids);

  bdd_support* empty_;
  std::unordered_set<bdd_support*, by_content_hash, by_content_equal> sets_;
  std::vector<union_entry> unions_;
  bdd_support probe_;
  bool unions_stale_ = false;  // a set was freed: cached unions may name its address
};
