// Cubes and literal arrays: conversions, satisfying paths, restriction,
// quantification of one variable, simplification under an assertion, implicants.
#include <cstdlib>
#include <iostream>
#include <unordered_map>
#include <vector>

#include "bdd/bdd.h"

using bdd_detail::cache_op;
using bdd_detail::edge;

// Walks one path from n to the constant node and records a value per variable index; variables off
// the path stay literal_free. The warnings do not stop the walk, so a function that is not a cube
// still yields the literals of a single path.
void bddpp_manager::Bdd_node_to_literals(int link, bdd_node* n, int* values) {
  std::fill(values, values + variables_number, literal_free);
  if (n == nullptr) {
    Diagnostics().error(
        "Warning: bddpp_manager::Bdd_node_to_literals() call with a NULL bdd node !");
    return;
  }
  if (n == node_one) {
    // Only the constant true is fatal here; the constant false returns with every entry free.
    if (link == 1) {
      Diagnostics().fatal(
          "ERROR in  bddpp_manager::Bdd_node_to_literals() :\n"
          "constant 1 is not a literal ...");
    }
    return;
  }
  for (;;) {
    const long i = index_of(n);
    // Last literal of the path. Then edges carry no link of their own, so link alone tells which
    // branch is true: 1 makes it the then branch, -1 the else branch.
    if (n->then_node == node_one && n->else_node == node_one) {
      values[i] = link == 1 ? literal_true : literal_false;
      return;
    }
    // In a cube one branch of each node is false. A then branch at the constant must therefore be
    // reached with link -1, and the path goes on through else, whose link multiplies the current
    // one.
    if (n->then_node == node_one) {
      if (link != -1)
        Diagnostics().error(
            "Warning 1: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...");
      values[i] = literal_false;
      link *= n->else_link_type;
      n = n->else_node;
    } else {
      if (n->else_node != node_one)
        Diagnostics().error(
            "Warning 2: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...");
      else if (link * n->else_link_type != -1)
        Diagnostics().error(
            "Warning 3: Bddpp_manager::Bdd_node_to_literals() not used with a cube ...");
      values[i] = literal_true;
      n = n->then_node;
    }
  }
}

void bddpp_manager::Bdd_to_literals(const bdd& f, int* values) {
  Bdd_node_to_literals(f.link_type, f.node, values);
}

bdd bddpp_manager::Literals_to_bdd(int* values) {
  // Built from the last index up, so that each step adds one node on top.
  edge cube = one();
  // Entries other than literal_false and literal_true add nothing, so an array without literals
  // gives the constant true.
  for (long i = variables_number - 1; i >= 0; --i) {
    if (values[i] != literal_false && values[i] != literal_true) continue;
    const edge lit = bdd_detail::make_edge(var_nodes[id_of_index[i]],
                                           values[i] == literal_true ? 1 : -1);
    cube = and_rec(lit, cube);
  }
  return handle(cube);
}

// Depth-first search that tries then before else and returns 1 once it reaches true. It writes
// only the variables on its path, so the caller must have initialised the other entries of values.
// The constant false returns 0 with nothing written.
int bddpp_manager::Bdd_OneSat(bdd_node* n, int link, int* values) {
  if (n == nullptr) {
    Diagnostics().fatal("ERROR: call bddpp_manager::Bdd_OneSat() with null reference");
  }
  if (n == node_one) return link == 1 ? 1 : 0;
  const long i = index_of(n);
  values[i] = literal_true;
  if (Bdd_OneSat(n->then_node, link, values)) return 1;
  values[i] = literal_false;
  return Bdd_OneSat(n->else_node, link * n->else_link_type, values);
}

bdd bddpp_manager::Bdd_satisfy(const bdd& f) {
  if (f.node == nullptr) {
    Diagnostics().fatal("ERROR: call bddpp_manager::Bdd_OneSat() with null reference");
  }
  // The path of Bdd_OneSat, built into a cube on the way back up, without a literal array:
  // the then-branch unless it is the constant false (below a node that is not a constant some
  // path leads to true, so that is the only way a branch fails). The constant false gives
  // the empty cube, as an array without literals does.
  auto rec = [this](auto& self, edge e) -> edge {
    // The link needs no test: below the root, a then branch is entered only when it is not false,
    // and an else branch only when its sibling is false, which a reduced node cannot have on both
    // sides. Only the root can be the constant false.
    if (bdd_detail::edge_node(e) == node_one) return one();
    const long i = top_index(e);
    const edge t = then_of(e);
    if (t == zero()) return mk(i, zero(), self(self, else_of(e)));
    return mk(i, self(self, t), zero());
  };
  return handle(rec(rec, edge_of(f)));
}

// Fixes the variables of f to the values given by cube, going down both diagrams together. The
// cube must be a real one, since each step takes the then branch unless it is false and never
// looks at the other.
bddpp_manager::edge bddpp_manager::restrict_cube_rec(edge f, edge cube) {
  bdd_node* x = bdd_detail::edge_node(f);
  if (x == node_one || cube == one()) return f;
  const long i = index_of(x);
  // Literals of the cube above f's top variable fix nothing in f.
  while (cube != one() && top_index(cube) < i) {
    const edge t = then_of(cube);
    cube = t == zero() ? else_of(cube) : t;
  }
  if (cube == one()) return f;
  // Results are cached for the regular edge, and the inversion of f is put back at the end, so f
  // and its negation share one entry.
  const edge xf = bdd_detail::edge_regular(f);
  edge r;
  if (!cache_.lookup(cache_op::restrict, xf, cube, 0, r)) {
    // When the variable is fixed, its node disappears and both sides move down. Otherwise the node
    // is rebuilt over its two restricted branches with the cube unchanged.
    if (top_index(cube) == i) {
      const edge t = then_of(cube);
      const bool positive = t != zero();
      r = restrict_cube_rec(positive ? then_of(xf) : else_of(xf), positive ? t : else_of(cube));
    } else {
      r = mk(i, restrict_cube_rec(then_of(xf), cube), restrict_cube_rec(else_of(xf), cube));
    }
    cache_.store(cache_op::restrict, xf, cube, 0, r);
  }
  return bdd_detail::edge_inverse(f) ? bdd_detail::edge_not(r) : r;
}

// Same restriction with the values read from an array by variable index; a is the link of x, and
// the link of the result comes back through link.
bdd_node* bddpp_manager::Bdd_cube_reduce(int a, bdd_node* x, int* values, int& link) {
  if (x == nullptr) {
    Diagnostics().fatal("Error in Bdd_cube_reduce(): bdd has a Null pointer!");
  }
  // The assignment differs from call to call, so results are remembered for this call only.
  std::unordered_map<bdd_node*, edge> done;
  auto rec = [&](auto& self, edge e) -> edge {
    bdd_node* n = bdd_detail::edge_node(e);
    // Fixed variables are passed in a loop, without building nodes, until a free one or the
    // constant is reached.
    while (n != node_one) {
      const int v = values[index_of(n)];
      if (v == literal_free) break;
      e = v == literal_true ? then_of(e) : else_of(e);
      n = bdd_detail::edge_node(e);
    }
    if (n == node_one) return e;
    edge r;
    auto known = done.find(n);
    if (known != done.end()) {
      r = known->second;
    } else {
      // The table is keyed by node alone, so it must hold the result for the regular edge; the
      // inversion of e is applied after the lookup.
      const edge regular = bdd_detail::edge_regular(e);
      r = mk(index_of(n), self(self, then_of(regular)), self(self, else_of(regular)));
      done.emplace(n, r);
    }
    return bdd_detail::edge_inverse(e) ? bdd_detail::edge_not(r) : r;
  };
  const edge r = rec(rec, bdd_detail::make_edge(x, a));
  link = bdd_detail::edge_link(r);
  return bdd_detail::edge_node(r);
}

bdd_node* bddpp_manager::Bdd_cube_reduce(int a, bdd_node* x, int b, bdd_node* y, int& link) {
  if (x == nullptr) {
    Diagnostics().fatal("Error in Bdd_cube_reduce(): bdd has a Null pointer!");
  }
  // Set before the early returns, which hand back x unchanged and so need its own link. An
  // assertion that is either constant also ends that way.
  link = a;
  if (x == node_one) return x;
  if (y == nullptr) {
    Diagnostics().fatal("Error in Bdd_cube_reduce(): assertion has a Null pointer!");
  }
  if (y == node_one) return x;
  const edge cube = bdd_detail::make_edge(y, b);
  // A cube goes through the recursion that uses the manager's cache, without a literal array.
  if (is_cube_edge(cube)) {
    const edge r = restrict_cube_rec(bdd_detail::make_edge(x, a), cube);
    link = bdd_detail::edge_link(r);
    return bdd_detail::edge_node(r);
  }
  // Not a cube: the literal array of one of its paths, with the warnings that says so.
  std::vector<int> values(variables_number);
  Bdd_node_to_literals(b, y, values.data());
  return Bdd_cube_reduce(a, x, values.data(), link);
}

bdd bddpp_manager::Bdd_cube_reduce(const bdd& f, const bdd& q) {
  int link = 1;
  bdd_node* n = Bdd_cube_reduce(f.link_type, f.node, q.link_type, q.node, link);
  return bdd(this, link, n);
}

// Ors the two cofactors of f on the variable of v. A negated v only swaps them, so it gives the
// same result; a v that is not a single literal, or that f does not depend on, returns f itself.
bdd bddpp_manager::Bdd_exist(const bdd& f, const bdd& v) {
  if ((Bdd_is_var(v) || Bdd_is_negvar(v)) && Bdd_depends_on(f, v))
    return Bdd_or(Bdd_cube_reduce(f, Bdd_not(v)), Bdd_cube_reduce(f, v));
  return f;
}

bdd bddpp_manager::Bdd_reduce(const bdd& f, const bdd& a) {
  if (!exists_common_variables(f, a)) return f;
  if (Bdd_is_cube(a)) return Bdd_cube_reduce(f, a);
  bdd result = Bdd_one();
  bdd rest = a;
  // Splits a into disjoint cubes: each m lies inside rest and is then removed from it, so rest
  // shrinks every round and the loop ends. The result is the conjunction of f reduced by each of
  // these cubes.
  while (!Bdd_is_zero_tautologic(rest)) {
    const bdd m = Bdd_satisfy(rest);
    if (!Bdd_is_cube(m)) {
      std::ostringstream structure;
      Print_bdd_structure(structure, m);
      Diagnostics().fatal("ERROR about !!!\n", structure.str());
    }
    result = Bdd_and(result, Bdd_cube_reduce(f, m));
    rest = Bdd_and(rest, Bdd_not(m));
  }
  return result;
}

// Goes down one branch per level, adding the literal that selects it, until a constant branch or a
// single literal ends the cube. A constant f is returned as it is, the constant false included.
bdd bddpp_manager::Bdd_one_implicant(const bdd& f) {
  if (f.manager != this || f.node == nullptr) {
    Diagnostics().fatal("ERROR in bddpp_manager::Bdd_one_implicant():\n   bdd : ", f,
                        ", is not allocated or associated with a bad BDD manager...");
  }
  if (f.node == node_one || Bdd_is_var(f) || Bdd_is_negvar(f)) return f;
  const bdd x = Bdd_if(f);
  const bdd t = Bdd_then(f);
  const bdd e = Bdd_else(f);
  // With the then branch true, x alone implies f: for x or y with x on top, the answer is x and
  // the else branch is never visited.
  if (Bdd_is_one_tautologic(t)) return x;
  // A false branch must be ruled out before descending, or the conjunction would become the
  // constant false.
  if (Bdd_is_zero_tautologic(t)) return Bdd_and(Bdd_not(x), Bdd_one_implicant(e));
  if (Bdd_is_one_tautologic(e)) return Bdd_not(x);
  if (Bdd_is_zero_tautologic(e)) return Bdd_and(x, Bdd_one_implicant(t));
  // Neither branch is constant here, so both lead to an implicant; the one depending on fewer
  // variables is taken, and a tie goes to then.
  if (e.node->depend_ids()->size() < t.node->depend_ids()->size())
    return Bdd_and(Bdd_not(x), Bdd_one_implicant(e));
  return Bdd_and(x, Bdd_one_implicant(t));
}
