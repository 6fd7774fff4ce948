#pragma once
// A node of the diagram: a variable, a then child reached by a normal link and
// an else child reached by a normal or an inverse link. Users hold `bdd`
// handles; nodes are the engine's own.
#include <cstdint>

#include "bdd/detail/bdd_support.h"

class bddpp_manager;
class bdd_node;

std::int64_t bdd_node_signature(long id, int else_link, bdd_node* then_node, bdd_node* else_node);

class bdd_node {
 public:
  bdd_node(long global_id_, long id_, int refs, int else_link, bdd_node* then_,
           bdd_node* else_)
      : then_node(then_),
        else_node(else_),
        id(static_cast<std::int32_t>(id_)),
        refs_number(refs),
        global_id(static_cast<std::int32_t>(global_id_)),
        else_link_type(static_cast<std::int16_t>(else_link)),
        mark(0) {}
  bdd_node(const bdd_node&) = delete;
  bdd_node& operator=(const bdd_node&) = delete;

  // 1 when the diagram below respects the order and the signature form.
  int is_correct();

  // The manager whose storage holds the node.
  bddpp_manager* owner() const;
  // Ids of every variable the node's function reads, computed on first demand
  // and kept by the manager until the node is collected.
  const bdd_support* depend_ids() const;
  // Packed key (variable id and the children's global ids) printed by the
  // diagnostics; -1 for the terminal.
  std::int64_t signature() const;

  // 32 bytes, two nodes to a cache line: the numbers are as wide as their ranges
  // need (ids below 2^31, link types and marks small); the manager is found from
  // the node's address, supports and printing numbers live outside.
  bdd_node* then_node;
  bdd_node* else_node;
  std::int32_t id;               // variable id; -1 for the terminal
  std::int32_t refs_number;      // handles and parent links pointing here
  std::int32_t global_id;        // serial number in the manager; 1 for the terminal
  std::int16_t else_link_type;   // link type of the else edge; the then edge is always normal
  std::int16_t mark;             // visited flag of the depth-first walks; 0 when idle
};

static_assert(sizeof(bdd_node) == 32, "a node takes four words");
