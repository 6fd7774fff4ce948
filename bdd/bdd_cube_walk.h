#pragma once
// Cubes read and built by walking their single path: the text of a cube, the
// test that a cube lies inside a function, and a cube made from literals,
// without the general operations (and the nodes they leave behind).
#include <string>
#include <utility>
#include <vector>

#include "bdd/bdd.h"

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
