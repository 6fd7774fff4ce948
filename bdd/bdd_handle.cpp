#include "bdd/bdd.h"

bdd::bdd(bddpp_manager* m, int link, bdd_node* n) : manager(m), link_type(link), node(n) {
  if (node != nullptr) ++node->refs_number;
}

bdd::bdd(const bdd& other) : manager(other.manager), link_type(other.link_type), node(other.node) {
  if (node != nullptr) ++node->refs_number;
}

bdd& bdd::operator=(const bdd& other) {
  manager = other.manager;
  link_type = other.link_type;
  if (node != other.node) {
    if (node != nullptr && --node->refs_number == 0) note_unreferenced(node);
    node = other.node;
    if (node != nullptr) ++node->refs_number;
  }
  return *this;
}

bdd::~bdd() {
  if (node != nullptr && --node->refs_number == 0) note_unreferenced(node);
}

void bdd::note_unreferenced(bdd_node* n) {
  if (n->manager != nullptr) n->manager->note_unreferenced(n);
}

std::ostream& operator<<(std::ostream& os, const bdd& f) {
  os << "adr manager= " << static_cast<const void*>(f.manager) << ", link type =" << f.link_type
     << ", adr node= " << static_cast<const void*>(f.node) << ", ";
  if (f.node != nullptr) os << "node signature: " << f.node->signature();
  return os;
}
