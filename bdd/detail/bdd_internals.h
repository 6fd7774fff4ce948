#pragma once
// The one door to the engine's internals for its own free functions, walks and tests: the
// node and link behind a handle, the terminal, the tables of the manager. Inline, so the
// walks of the hot loops compile to the same loads as a field read.
#include <map>
#include <string>
#include <vector>

#include "bdd/bdd.h"

namespace bdd_detail {

struct internals {
  static bdd_node* node(const bdd& f) { return f.node; }
  static int link(const bdd& f) { return f.link_type; }
  static bdd_node* one(const bddpp_manager& m) { return m.node_one; }
  static bdd_node* var_node(const bddpp_manager& m, long id) {
    return m.var_nodes[static_cast<std::size_t>(id)];
  }
  static const std::vector<std::string>& names(const bddpp_manager& m) { return m.names; }
  static const bdd_unique_table& map(const bddpp_manager& m) { return m.map; }
  // Writable, so that a test can give the next new node a chosen global id.
  static long& next_global_id(bddpp_manager& m) { return m.next_global_id; }
  static const std::vector<long>& id_of_index(const bddpp_manager& m) { return m.id_of_index; }
  static long capacity(const bddpp_manager& m) { return m.capacity; }
  static const std::map<std::string, long>& ids_by_name(const bddpp_manager& m) {
    return m.ids_by_name;
  }
};

}  // namespace bdd_detail
