#pragma once
// Support sets, interned: every distinct set of variable ids is stored once and
// shared by all the nodes whose support was asked for and is exactly that set.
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
  // The interned set of these ids (increasing, no repeats), one reference for the caller.
  const bdd_support* acquire(const std::vector<long>& ids);
  // Drops one reference; a set nobody holds is freed.
  void release(const bdd_support* s);
  std::size_t distinct_sets() const { return count_; }
  std::size_t memory_bytes() const;

 private:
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
  std::vector<long> merged_;  // scratch buffer of the set being interned
};
