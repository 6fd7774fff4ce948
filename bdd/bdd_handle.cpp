/*
 * Keeps each node's reference count in step with the handles that name it: constructing or copying
 * a handle adds one, and assignment gives up the old node before counting the new one. A handle
 * without a node counts nothing.
 */
#include "bdd/bdd.h"

using bdd_detail::internals;

bdd::bdd(bddpp_manager* m, int link, bdd_node* n) : manager(m), link_type(link), node(n) {
  if (node != nullptr) ++node->refs_number;
}

bdd::bdd(const bdd& other) : manager(other.manager), link_type(other.link_type), node(other.node) {
  if (node != nullptr) ++node->refs_number;
}

bdd& bdd::operator=(const bdd& other) {
  manager = other.manager;
  link_type = other.link_type;
  // When both name the same node the count is already right, so self-assignment never lets it fall
  // to zero.
  if (node != other.node) {
    release();
    node = other.node;
    if (node != nullptr) ++node->refs_number;
  }
  return *this;
}

void bdd::note_unreferenced(bddpp_manager* m, bdd_node* n) {
  if (m != nullptr) m->note_unreferenced(n);
}

std::ostream& operator<<(std::ostream& os, const bdd& f) {
  os << "adr manager= " << static_cast<const void*>(f.owner())
     << ", link type =" << internals::link(f)
     << ", adr node= " << static_cast<const void*>(internals::node(f)) << ", ";
  if (internals::node(f) != nullptr) os << "node signature: " << internals::node(f)->signature();
  return os;
}
