// Questions about functions: supports, cubes, evaluation under a partial assignment.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "bdd/bdd.h"

// Answers questions about functions without building new ones: whether one is a cube, which
// variables it reads, what it yields under a partial assignment, and whether its nodes are well
// formed. Support_of collects the variable ids below a node and keeps the list, while the
// dependence queries read supports through depend_ids. Supports hold ids, which stay fixed when
// the order changes; functions speaking of indices translate them through index_of_id at the time
// of the call. Handles without a node or from another manager get a warning and an empty or 0
// answer in the support queries.
int bddpp_manager::Bdd_is_cube(const bdd& f) { return is_cube_edge(edge_of(f)) ? 1 : 0; }

// Both constants count as cubes, since the loop ends at once. For a AND NOT b, the root is the
// complement of a ? b : 1: its else side is 0, so the walk goes to b with link -1. There the then
// side is 0, the else link turns the sign back to 1, and the terminal is reached.
bool bddpp_manager::is_cube_edge(edge e) const {
  // Along a cube every node has one FALSE cofactor; follow the other one.
  int link = bdd_detail::edge_link(e);
  const bdd_node* n = bdd_detail::edge_node(e);
  while (n != node_one) {
    const int else_link = link * n->else_link_type;
    // link is the sign gathered on the path. A then edge adds none, so the then side is 0 exactly
    // when it ends in the terminal with link at -1.
    if (n->then_node == node_one && link == -1) {
      n = n->else_node;
      link = else_link;
    } else if (n->else_node == node_one && else_link == -1) {
      n = n->then_node;
    } else {
      return false;
    }
  }
  return true;
}

int bddpp_manager::Bdd_node_depends_on(bdd_node* x, bdd_node* y) {
  if (x == nullptr || y == nullptr || x->owner() != this || y->owner() != this) {
    Diagnostics().error(
        "Error in bddpp_manager::Bdd_node_depends_on():  bad Bdd manager or bdd(s) not "
        "initialized!");
    return 0;
  }
  // Only the top variable of y matters. Equal top variables settle the answer without a support;
  // two terminals, both with id -1, also give 1.
  if (y->id == x->id) return 1;
  if (x == node_one) return 0;
  return x->depend_ids()->contains(y->id) ? 1 : 0;
}

int bddpp_manager::Bdd_depends_on(const bdd& f, const bdd& v) {
  return Bdd_node_depends_on(f.node, v.node);
}

std::set<long> bddpp_manager::set_of_id_depend_on(const bdd& f) {
  if (f.manager != this || f.node == nullptr) {
    Diagnostics().error(
        "Warning: call  bddpp_manager::set_of_index_depend_on() with a bad manager");
    return {};
  }
  return f.node->depend_ids()->to_set();
}

// The set is ordered by level, which may differ from the order of the ids.
std::set<long> bddpp_manager::set_of_index_depend_on(const bdd& f) {
  std::set<long> indices;
  for (long id : set_of_id_depend_on(f)) indices.insert(index_of_id[id]);
  return indices;
}

std::vector<long> bddpp_manager::indices_depend_on(const bdd& f) {
  if (f.manager != this || f.node == nullptr) {
    set_of_id_depend_on(f);  // writes the bad-manager warning
    return {};
  }
  // One marked walk over the nodes: no support is interned, so a function asked once (an
  // equation being defined) costs its size and leaves nothing behind.
  std::vector<long> indices;
  std::vector<bdd_node*> visited;
  std::vector<bdd_node*> pending{f.node};
  while (!pending.empty()) {
    bdd_node* n = pending.back();
    pending.pop_back();
    // The mark keeps a shared node from being expanded twice.
    if (n->id < 0 || n->mark != 0) continue;
    n->mark = 1;
    visited.push_back(n);
    indices.push_back(index_of_id[n->id]);
    pending.push_back(n->then_node);
    pending.push_back(n->else_node);
  }
  // A mark left behind would make the next marked walk skip that node and all it leads to.
  for (bdd_node* n : visited) n->mark = 0;
  std::sort(indices.begin(), indices.end());
  // Several nodes may read one variable, so 2 0 1 2 is sorted to 0 1 2 2 and cut to 0 1 2.
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  return indices;
}

// values needs room for variables_number entries, addressed by level; for a bad handle they all
// stay 0.
void bddpp_manager::Present_variables(const bdd& f, int* values) {
  std::fill(values, values + variables_number, 0);
  for (long index : set_of_index_depend_on(f)) values[index] = 1;
}

int bddpp_manager::exists_common_variables(const bdd& f, const bdd& g) {
  // Walks the two stored supports side by side; a handle of another manager has none.
  auto support_of = [&](const bdd& h) -> const std::vector<long>* {
    if (h.manager == this && h.node != nullptr) return &h.node->depend_ids()->ids();
    set_of_id_depend_on(h);  // writes the bad-manager warning
    return nullptr;
  };
  // Both supports are fetched before the null test, so two bad handles give two warnings.
  const std::vector<long>* a = support_of(f);
  const std::vector<long>* b = support_of(g);
  if (a == nullptr || b == nullptr) return 0;
  auto ia = a->begin();
  auto ib = b->begin();
  // The merge relies on ascending ids, as Support_of sorts them. For 1 4 7 and 2 4 it passes 1,
  // then 2, and stops at the shared 4.
  while (ia != a->end() && ib != b->end()) {
    if (*ia == *ib) return 1;
    if (*ia < *ib) ++ia;
    else ++ib;
  }
  return 0;
}

int bddpp_manager::Bdd_eval_for_literal(const bdd& f, int* values) {
  // Fixed entries are followed down one path; from the first free entry on, both
  // branches are evaluated, and shared nodes are evaluated once.
  auto check = [&](const bdd_node* n) {
    if (n == nullptr || n->id < -1 ||
        (n->id >= 0 && (index_of(n) < 0 || index_of(n) >= variables_number))) {
      Diagnostics().fatal("error in bddpp_manager::Bdd_eval(): unknown bdd type ...");
    }
  };
  // The complement of an undecided value is still undecided, so only 0 and 1 are flipped.
  auto negate = [](int v, bool inverse) { return (inverse && v != literal_free) ? 1 - v : v; };
  std::unordered_map<const bdd_node*, int> done;
  auto rec = [&](auto& self, edge e) -> int {
    const bdd_node* n = bdd_detail::edge_node(e);
    check(n);
    while (n != node_one) {
      const int v = values[index_of(n)];
      if (v == literal_free) break;
      e = v == 1 ? then_of(e) : else_of(e);
      n = bdd_detail::edge_node(e);
      check(n);
    }
    if (n == node_one) return bdd_detail::edge_inverse(e) ? 0 : 1;
    // Results are stored for the regular form of the node, so edges of either sign share one
    // entry; the sign is applied on return.
    auto known = done.find(n);
    int r;
    if (known != done.end()) {
      r = known->second;
    } else {
      const edge regular = bdd_detail::edge_regular(e);
      const int t = self(self, then_of(regular));
      const int el = self(self, else_of(regular));
      // With a free, a AND b is 0 when b is 0, as both branches agree. When b is 1 they give 1 and
      // 0, and the result stays free.
      r = t == el ? t : literal_free;
      done.emplace(n, r);
    }
    return negate(r, bdd_detail::edge_inverse(e));
  };
  return rec(rec, edge_of(f));
}

namespace {

// The self-test of one node, each shared node below it checked once.
bool node_correct(const bdd_node* n, std::unordered_set<const bdd_node*>& passed) {
  const bddpp_manager* m = n->owner();
  if (n->id == -1) return true;
  if (n->id < 0 || n->id >= m->Variables_number()) return false;
  if (passed.count(n) != 0) return true;
  if (n->then_node == nullptr || n->else_node == nullptr || n->then_node == n ||
      n->else_node == n)
    return false;
  const long index = m->Index_of_id(n->id);
  for (const bdd_node* child : {n->then_node, n->else_node}) {
    if (child->id == -1) continue;
    if (child->id < 0 || child->id >= m->Variables_number()) return false;
    // Levels must strictly increase downwards. Testing this before descending also bounds the
    // recursion by the number of variables, even if the nodes formed a loop.
    if (m->Index_of_id(child->id) <= index) return false;
    if (!node_correct(child, passed)) return false;
  }
  if (n->signature() < 0) return false;
  // A node is entered only after everything below it has passed, so finding it in the set vouches
  // for its whole subdiagram.
  passed.insert(n);
  return true;
}

}  // namespace

int bdd_node::is_correct() {
  std::unordered_set<const bdd_node*> passed;
  return node_correct(this, passed) ? 1 : 0;
}

const bdd_support* bddpp_manager::Support_of(const bdd_node* n) {
  if (n == node_one) return supports_.empty();
  auto known = supports_of_.find(n);
  if (known != supports_of_.end()) return known->second;
  // A walk of the diagram below n that stops at nodes whose support is kept.
  std::vector<long> ids;
  std::unordered_set<const bdd_node*> visited;
  std::vector<const bdd_node*> todo{n};
  while (!todo.empty()) {
    const bdd_node* x = todo.back();
    todo.pop_back();
    if (x == node_one || !visited.insert(x).second) continue;
    auto kept = x == n ? supports_of_.end() : supports_of_.find(x);
    if (kept != supports_of_.end()) {
      // A kept support already covers the whole diagram below x, so its children need no visit.
      ids.insert(ids.end(), kept->second->ids().begin(), kept->second->ids().end());
      continue;
    }
    ids.push_back(x->id);
    todo.push_back(x->then_node);
    todo.push_back(x->else_node);
  }
  // Nodes and kept supports contribute ids in walk order with repeats; sorting and removing
  // duplicates gives the ascending list that exists_common_variables depends on.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  const bdd_support* s = supports_.acquire(ids);
  // Only n gets an entry; the nodes passed on the way do not.
  supports_of_.emplace(n, s);
  return s;
}
