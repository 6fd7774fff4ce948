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
  bdd_node(bddpp_manager* m, long global_id, long id, int refs, int else_link, bdd_node* then_node,
           bdd_node* else_node);
  ~bdd_node();
  bdd_node(const bdd_node&) = delete;
  bdd_node& operator=(const bdd_node&) = delete;

  // 1 when the diagram below respects the order and the signature form.
  int is_correct();

  // Ids of every variable the node's function reads, computed on first demand
  // and kept by the manager until the node is collected.
  const bdd_support* depend_ids() const;
  // Packed key (variable id and the children's global ids) printed by the
  // diagnostics; -1 for the terminal.
  std::int64_t signature() const;

  // 40 bytes: the numbers are as wide as their ranges need (ids below 2^31,
  // link types and marks small); supports and printing numbers live outside.
  bdd_node* then_node;
  bdd_node* else_node;
  bddpp_manager* manager;
  std::int32_t id;               // variable id; -1 for the terminal
  std::int32_t refs_number;      // handles and parent links pointing here
  std::int32_t global_id;        // serial number in the manager; 1 for the terminal
  std::int16_t else_link_type;   // link type of the else edge; the then edge is always normal
  std::int16_t mark;             // visited flag of the depth-first walks; 0 when idle
};

static_assert(sizeof(bdd_node) == 40, "a node takes five words");
