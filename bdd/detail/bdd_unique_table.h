#pragma once
// The node map: a chained hash table keyed on the whole tuple
// (variable id, then node, else node, else-link type), chained through the nodes.
#include <cstddef>
#include <vector>

class bdd_node;

class bdd_unique_table {
 public:
  bdd_unique_table();

  bdd_node* find(long id, const bdd_node* then_node, const bdd_node* else_node, int else_link) const;
  // Enters n, replacing a node with the same key if there is one (which is returned).
  bdd_node* insert_or_replace(bdd_node* n);
  // Removes the entry with n's key, if present; returns the removed node.
  bdd_node* remove_key_of(const bdd_node* n);
  std::size_t size() const { return count_; }
  std::size_t bucket_count() const { return buckets_.size(); }

  template <class F>
  void for_each(F&& f) const {
    for (bdd_node* head : buckets_)
      for (bdd_node* n = head; n != nullptr;) {
        bdd_node* next = next_of(n);
        f(n);
        n = next;
      }
  }

 private:
  static bdd_node* next_of(const bdd_node* n);
  std::size_t slot(long id, const bdd_node* t, const bdd_node* e, int link) const;
  void grow();

  std::vector<bdd_node*> buckets_;
  std::size_t count_ = 0;
};
