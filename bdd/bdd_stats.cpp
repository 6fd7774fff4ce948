// Diagnostic dump of a manager, self-test of its invariants, and size counters.
#include <algorithm>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "bdd/bdd.h"
#include "bdd/detail/bdd_signature.h"

using bdd_detail::signature_else_shift;
using bdd_detail::signature_field_mask;
using bdd_detail::signature_id_shift;
using bdd_detail::signature_then_shift;

void bddpp_manager::Bdd_stats(std::ostream& os) {
  os << "BDD MANAGER statistics:" << std::endl;
  os << "memory adress: " << static_cast<const void*>(this) << " Version: " << Bdd_version()
     << std::endl;
  os << "bdd constant number: 1" << std::endl;
  os << "-: 1 --> " << node_one->signature() << std::endl;
  os << "bdd variables number: " << variables_number << std::endl;
  if (variables_number > 0) {
    os << "Index (Id): name --> signature" << std::endl;
    // i is a place in the order, while names and var_nodes are indexed by id: with id_of_index[0]
    // = 2 the first row starts with 0(2).
    for (long i = 0; i < variables_number; ++i) {
      const long id = id_of_index[i];
      os << i << "(" << id << "): " << names[id] << " --> " << var_nodes[id]->signature()
         << std::endl;
    }
  }
  os << std::endl;
  os << "Map:" << std::endl;
  os << "global id: sign = var_index then_node else_node else_link_type (refs number)" << std::endl;
  std::vector<bdd_node*> nodes;
  nodes.reserve(map.size());
  // Nodes are copied out and sorted because the order in a hash table says nothing to a reader;
  // the global id settles equal signatures.
  map.for_each([&](bdd_node* n) { nodes.push_back(n); });
  std::sort(nodes.begin(), nodes.end(), [](const bdd_node* a, const bdd_node* b) {
    return a->signature() != b->signature() ? a->signature() < b->signature()
                                        : a->global_id < b->global_id;
  });
  long useless = 0;
  long references = 0;
  for (bdd_node* n : nodes) {
    const std::int64_t s = n->signature();
    os << n->global_id << ": " << s << " = " << (s >> signature_id_shift) << " "
       << ((s >> signature_then_shift) & signature_field_mask) << " "
       << ((s >> signature_else_shift) & signature_field_mask) << " "
       << ((s & 1) ? "normal" : "inverse") << " (" << n->refs_number << ")" << std::endl;
    Print_bdd_global_structure_loc(os, 0, n);
    os << std::string(43, '-') << std::endl;
    // A node without references can still sit in the map and is counted here as useless.
    if (n->refs_number <= 0) ++useless;
    references += n->refs_number;
  }
  os << "Finaly:" << std::endl;
  os << "Map Nodes number: " << nodes.size() << " --> useless: " << useless << std::endl;
  os << "Global references number: " << references << std::endl;
  os << "number of garbage collector calls: " << gc_calls << std::endl;
  os << std::string(46, '-') << std::endl;
}

bool bddpp_manager::Bdd_check_invariants() {
  // A stream without a buffer discards what is written, so only the verdict remains.
  std::ostream null_stream(nullptr);
  return Bdd_check_invariants(null_stream);
}

// A failure is reported and checking goes on, so one call can list several; the result is true
// only if none occurred. The first pass checks each node and counts parent links, which the later
// pass compares with the reference counts.
bool bddpp_manager::Bdd_check_invariants(std::ostream& err) {
  bool ok = true;
  auto fail = [&](const bdd_node* n, const char* what) {
    err << "node " << n->global_id << ": " << what << std::endl;
    ok = false;
  };
  // Parent links per node, to compare with the counts (which also hold handles).
  std::unordered_map<const bdd_node*, long> parents;
  std::size_t seen = 0;
  map.for_each([&](bdd_node* n) {
    ++seen;
    if (n->owner() != this) fail(n, "belongs to another manager");
    // This test and the next leave the lambda for this node, since the steps below index var_nodes
    // by id and read the children.
    if (n->id < 0 || n->id >= variables_number) return fail(n, "variable id out of range");
    if (n->then_node == nullptr || n->else_node == nullptr) return fail(n, "missing child");
    // Equal children are wrong only with a normal else link, where the variable has no effect;
    // with an inverse link the node means v ? g : NOT g, which does depend on v.
    if (n->then_node == n->else_node && n->else_link_type == 1) fail(n, "equal children");
    if (n->else_link_type != 1 && n->else_link_type != -1) fail(n, "bad else-link type");
    const long index = index_of(n);
    for (const bdd_node* c : {n->then_node, n->else_node}) {
      // Edges must lead to a larger index: a parent at index 2 may point to 3, but not to 2 or 1.
      if (c != node_one && index_of(c) <= index) fail(n, "child not below its parent");
      if (c != node_one && map.find(c->id, c->then_node, c->else_node, c->else_link_type) != c)
        fail(n, "child missing from the node map");
    }
    // Comparing addresses also catches a second node with the same key, which would break the rule
    // that equal functions share one node.
    if (map.find(n->id, n->then_node, n->else_node, n->else_link_type) != n)
      fail(n, "not found under its own key");
    // A variable node has the terminal on both sides; its links there are left out of parents.
    const bool is_var = n->then_node == node_one && n->else_node == node_one;
    if (is_var && var_nodes[n->id] != n) fail(n, "second variable node");
    if (!is_var) {
      ++parents[n->then_node];
      ++parents[n->else_node];
    }
  });
  // A kept support is exactly the node's variable and the supports of its children.
  for (const auto& kept : supports_of_) {
    const bdd_node* n = kept.first;
    if (n == node_one) continue;
    // For id 3 over children with supports {1, 4} and {4}, want ends as {1, 3, 4}, ascending and
    // without duplicates like the kept sets.
    std::vector<long> want{n->id};
    for (const bdd_node* c : {n->then_node, n->else_node}) {
      const std::vector<long>& below = Support_of(c)->ids();
      want.insert(want.end(), below.begin(), below.end());
    }
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    if (want != kept.second->ids()) fail(n, "wrong support set");
  }
  if (seen != map.size()) {
    err << "node map counts " << map.size() << " entries but holds " << seen << std::endl;
    ok = false;
  }
  // This needs its own pass, as a node's parents may come after it in the first one.
  map.for_each([&](bdd_node* n) {
    if (n->refs_number < parents[n]) fail(n, "fewer references than parents");
  });
  for (long id = 0; id < variables_number; ++id)
    if (var_nodes[id] == nullptr || var_nodes[id]->id != id) {
      err << "variable " << id << " has no variable node" << std::endl;
      ok = false;
    }
  return ok;
}

bdd_engine_stats bddpp_manager::Engine_stats() const {
  bdd_engine_stats s;
  s.live_nodes = map.size();
  s.distinct_supports = supports_.distinct_sets();
  // A kept support also costs its entry in the map by node: a heap block of
  // the link and the pair, with the allocator's header, and one bucket. The
  // collection candidates count too.
  constexpr std::size_t support_entry_bytes = 2 * sizeof(void*) + sizeof(void*) + 16;
  // Tables and vectors are charged by buckets or capacity, not by entries, because unused slots
  // take memory too.
  s.node_bytes = pool_.memory_bytes() + map.bucket_count() * sizeof(bdd_node*) +
                 supports_.memory_bytes() + supports_of_.size() * support_entry_bytes +
                 supports_of_.bucket_count() * sizeof(void*) +
                 candidates_.capacity() * sizeof(bdd_node*);
  s.cache_bytes = cache_.memory_bytes();
  s.cache_lookups = cache_.stats().lookups;
  s.cache_hits = cache_.stats().hits;
  s.level_swaps = level_swaps_;
  return s;
}
