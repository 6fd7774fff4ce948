/*
 * Packs a node's variable id, its children's global ids and its else-link into one 64-bit
 * signature, and finds a node's manager through the pool. As global ids wrap, a signature is a
 * label and no proof of identity.
 */
#include <cstdlib>
#include <iostream>

#include "bdd/bdd.h"
#include "bdd/detail/bdd_signature.h"

using bdd_detail::signature_else_shift;
using bdd_detail::signature_id_shift;
using bdd_detail::signature_then_shift;

bddpp_manager* bdd_node::owner() const { return bdd_node_pool::owner_of(this); }

const bdd_support* bdd_node::depend_ids() const { return owner()->Support_of(this); }

std::int64_t bdd_node::signature() const {
  return bdd_node_signature(id, else_link_type, then_node, else_node);
}

std::int64_t bdd_node_signature(long id, int else_link, bdd_node* then_node, bdd_node* else_node) {
  // The terminal has null children, so it must return before they are read.
  if (id == -1) return -1;
  if (then_node->global_id < 0) {
    default_diag_sink().fatal("ERROR in bdd_node_signature(): then node have a bad global id!");
  }
  if (else_node->global_id < 0) {
    default_diag_sink().fatal("ERROR in bdd_node_signature(): else node have a bad global id!");
  }
  // The lowest bit is 1 for a normal else-link and 0 for a negated one.
  return (static_cast<std::int64_t>(id) << signature_id_shift) |
         (static_cast<std::int64_t>(then_node->global_id) << signature_then_shift) |
         (static_cast<std::int64_t>(else_node->global_id) << signature_else_shift) |
         static_cast<std::int64_t>(else_link == 1);
}
