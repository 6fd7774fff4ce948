// Garbage collection: frees every node that no handle and no parent holds.
#include <cstdint>
#include <limits>
#include <vector>

#include "bdd/bdd.h"

namespace {

// Mark of a node found dead, until it is freed.
constexpr std::int16_t doomed_mark = std::numeric_limits<std::int16_t>::min();
// Reading the node storage in address order costs about this many slots per
// candidate read at a random address: with more candidates, the walk wins.
constexpr std::size_t slots_per_candidate = 16;
// How far ahead the removals from the map load their slots.
constexpr std::size_t removal_prefetch_distance = 16;

}  // namespace

void bddpp_manager::Bdd_gc() {
  // The unreferenced nodes, then everything that only they held.
  large_vector<bdd_node*>& dead = dead_scratch_;
  dead.clear();
  auto collectable = [&](const bdd_node* n) {
    return n->refs_number <= 0 && n != node_one && var_nodes[n->id] != n;
  };
  // The map key's hash is taken while the node is loaded, so that the removals
  // below read only the map.
  large_vector<std::uint64_t>& dead_hashes = hash_scratch_;
  dead_hashes.clear();
  auto doom = [&](bdd_node* n) {
    n->mark = doomed_mark;
    dead.push_back(n);
    dead_hashes.push_back(bdd_unique_table::hash_of(n));
  };
  if (bdd_node_pool::walkable &&
      (candidates_overflow_ || candidates_.size() * slots_per_candidate >= pool_.slots_in_use())) {
    // Many candidates: every slot, from the highest address down. Nodes are
    // mostly made after their children, at higher addresses, so a node whose
    // count falls to zero is mostly met later by the walk; one the walk has
    // passed already is taken at once.
    std::vector<bdd_node*>& passed = stack_scratch_;
    // Room for every node at once: the vectors grow once, not by copies.
    if (dead.capacity() < pool_.slots_in_use()) {
      dead.reserve(pool_.slots_in_use());
      dead_hashes.reserve(pool_.slots_in_use());
    }
    auto release_children = [&](bdd_node* n, const bdd_node* walk) {
      for (bdd_node* c : {n->then_node, n->else_node})
        if (--c->refs_number <= 0 && c > walk && collectable(c)) passed.push_back(c);
    };
    pool_.for_each_slot_downwards([&](bdd_node* n) {
      if (n->id == bdd_node_pool::free_id || n->mark == doomed_mark || !collectable(n)) return;
      doom(n);
      release_children(n, n);
      while (!passed.empty()) {
        bdd_node* c = passed.back();
        passed.pop_back();
        doom(c);
        release_children(c, n);
      }
    });
  } else {
    // Few: among the candidates (or in the map, when they overflowed).
    auto consider = [&](bdd_node* n) {
      if (n->mark != doomed_mark && collectable(n)) doom(n);
    };
    if (candidates_overflow_) map.for_each(consider);
    else for (bdd_node* n : candidates_) consider(n);
    constexpr std::size_t prefetch_distance = 8;  // doomed nodes lie at random addresses
    for (std::size_t i = 0; i < dead.size(); ++i) {
      if (i + prefetch_distance < dead.size()) {
        __builtin_prefetch(dead[i + prefetch_distance]->then_node);
        __builtin_prefetch(dead[i + prefetch_distance]->else_node);
      }
      bdd_node* n = dead[i];
      for (bdd_node* c : {n->then_node, n->else_node}) {
        --c->refs_number;
        consider(c);
      }
    }
  }
  candidates_.clear();
  candidates_overflow_ = false;
  if (!dead.empty()) {
    // Each dead node leaves the map by its address: no live node is read.
    for (std::size_t i = 0; i < dead.size(); ++i) {
      if (i + removal_prefetch_distance < dead.size())
        map.prefetch_home(dead_hashes[i + removal_prefetch_distance]);
      map.remove(dead[i], dead_hashes[i]);
    }
    // Entries naming a dead node could match a new node at the same address.
    cache_.clear();
    // The walk found them mostly from the highest address down: freed in that
    // order, the free list gives the lowest addresses first.
    for (bdd_node* n : dead) discard_node(n);
  }
  // Large collections leave scratch space behind; keep it only while small.
  if (dead.capacity() > (std::size_t{1} << 16) && dead.capacity() > 4 * map.size()) {
    large_vector<bdd_node*>().swap(dead);
    large_vector<std::uint64_t>().swap(dead_hashes);
  }
  ++gc_calls;
}
