#pragma once
// Cubes read and built by walking their single path: the text of a cube, the
// test that a cube lies inside a function, and a cube made from literals,
// without the general operations (and the nodes they leave behind).
#include <string>
#include <utility>
#include <vector>

#include "bdd/bdd.h"
#include "bdd/bdd_literals.h"

// Appends the literals of the cube f in increasing index order, joined by
// op_and, a negated one between op_not and op_not_close; "1" for the constant
// true and "0" for false. Returns false, appending nothing, when f is not a cube.
bool Append_cube_text(const bdd& f, const char* op_and, const char* op_not,
                      const char* op_not_close, std::string& out);

// Bdd_imply(cube, g) for a cube: 1 when every point of the cube is in g.
int Bdd_cube_imply(bddpp_manager& m, const bdd& cube, const bdd& g);

// The conjunction of literals given as (index, value) pairs, value 1 for the
// variable and 0 for its negation. Sorts `literals`; an index given with both
// values gives the constant false.
bdd Bdd_cube_of_literals(bddpp_manager& m, std::vector<std::pair<long, int>>& literals);

// The value of f where the fixed entries of `values` (by variable index: 0 or 1; anything
// else is no value) lead from its root: 0 or 1 at a constant, literal_free at the first
// variable without a value. A concrete step's equations mostly read fixed values only:
// this walk of one path decides them without any operation.
template <class Value>
int Bdd_follow_values(const bddpp_manager& m, const bdd& f, const Value* values) {
  const bdd_node* n = bdd_detail::internals::node(f);
  int link = bdd_detail::internals::link(f);
  const bdd_node* one = bdd_detail::internals::one(m);
  while (n != one) {
    const Value v = values[m.Index_of_id(n->id)];
    if (v == 1) {
      n = n->then_node;
    } else if (v == 0) {
      link *= n->else_link_type;
      n = n->else_node;
    } else {
      return literal_free;
    }
  }
  return link == bdd_link_normal ? 1 : 0;
}
