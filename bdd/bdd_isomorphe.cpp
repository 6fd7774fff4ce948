// Translation of a function into a manager with the same variables.
#include <cstdlib>
#include <iostream>
#include <unordered_map>

#include "bdd/bdd.h"

using bdd_detail::internals;

namespace {

// Rebuilds n from the bottom up: both children first, then the node over them. `done` maps each
// source node to its translation, so a shared node is translated once however many paths lead to
// it.
bdd_node* translate(bddpp_manager* target, bddpp_manager* source, bdd_node* n,
                    std::unordered_map<bdd_node*, bdd_node*>& done) {
  if (n == internals::one(*source)) return internals::one(*target);
  auto known = done.find(n);
  if (known != done.end()) return known->second;
  bdd_node* t = translate(target, source, n->then_node, done);
  bdd_node* e = translate(target, source, n->else_node, done);
  // The managers may have given the same variable different ids; it is matched by its place in the
  // order.
  const long index = source->Index_of_id(n->id);
  if (index >= target->Variables_number()) {
    target->Diagnostics().fatal("ERROR in Bdd_isomorphe(): variable index ", index,
                                " does not exist in the target manager!");
  }
  // With a then-link of 1 this stays 1, so r alone stands for n and no sign has to be passed up.
  int link = 1;
  bdd_node* r = target->Find_or_create_bdd_node(index, 1, n->else_link_type, t, e, link);
  done.emplace(n, r);
  return r;
}

}  // namespace

bdd_node* Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, bdd_node* n) {
  // Within one manager every node is already its own canonical translation.
  if (target == source) return n;
  std::unordered_map<bdd_node*, bdd_node*> done;
  return translate(target, source, n, done);
}

bdd Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, bdd f) {
  return bdd(target, internals::link(f), Bdd_isomorphe(target, source, internals::node(f)));
}
