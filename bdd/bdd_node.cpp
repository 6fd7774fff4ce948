#include <cstdlib>
#include <iostream>

#include "bdd/bdd.h"
#include "bdd/detail/bdd_signature.h"

using bdd_detail::signature_else_shift;
using bdd_detail::signature_id_shift;
using bdd_detail::signature_then_shift;

namespace {

const bdd_support no_support{};  // support of nodes made without a manager

}  // namespace

const bdd_support* bdd_node::depend_ids() const {
  return manager != nullptr ? manager->Support_of(this) : &no_support;
}

std::int64_t bdd_node::signature() const {
  return bdd_node_signature(id, else_link_type, then_node, else_node);
}

std::int64_t bdd_node_signature(long id, int else_link, bdd_node* then_node, bdd_node* else_node) {
  if (id == -1) return -1;
  if (then_node->global_id < 0) {
    default_diag_sink().fatal("ERROR in bdd_node_signature(): then node have a bad global id!");
  }
  if (else_node->global_id < 0) {
    default_diag_sink().fatal("ERROR in bdd_node_signature(): else node have a bad global id!");
  }
  return (static_cast<std::int64_t>(id) << signature_id_shift) |
         (static_cast<std::int64_t>(then_node->global_id) << signature_then_shift) |
         (static_cast<std::int64_t>(else_node->global_id) << signature_else_shift) |
         static_cast<std::int64_t>(else_link == 1);
}

bdd_node::bdd_node(bddpp_manager* m, long global_id_, long id_, int refs, int else_link,
                   bdd_node* then_, bdd_node* else_)
    : then_node(then_),
      else_node(else_),
      manager(m),
      id(static_cast<std::int32_t>(id_)),
      refs_number(refs),
      global_id(static_cast<std::int32_t>(global_id_)),
      else_link_type(static_cast<std::int16_t>(else_link)),
      mark(0) {
  if (id >= 0 && m != nullptr) m->Map_integrate(this);
}

bdd_node::~bdd_node() {
  if (id < 0) return;
  --then_node->refs_number;
  --else_node->refs_number;
}
