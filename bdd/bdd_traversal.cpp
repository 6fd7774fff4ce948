// Operations of symbolic traversal: relational product, quantification over a
// cube, renaming, and the generalised cofactors. Each has the shape of and_rec:
// terminal cases, operand normalisation, cache lookup, recursion, mk.
#include <algorithm>

#include "bdd/bdd.h"

using bdd_detail::cache_op;
using bdd_detail::edge;
using bdd_detail::edge_not;

// Only the variables of f matter, not their signs: a AND NOT b gives a AND b. A constant, unbound
// or foreign cube gives true, so nothing is quantified.
bddpp_manager::edge bddpp_manager::positive_cube(const bdd& f) {
  if (f.manager != this || f.node == nullptr || f.node == node_one) return one();
  positive_cube_memo& memo = positive_cube_memo_;
  // The memo holds bare edges without a reference, so it lapses after a collection, which may free
  // the node, and after a level swap, which changes the order.
  if (memo.cube == edge_of(f) && memo.gc_calls == gc_calls && memo.level_swaps == level_swaps_)
    return memo.result;
  std::vector<long> indices;
  // Ids become positions because the cube must follow the current order; building from the deepest
  // variable up hands mk a child that already lies below.
  for (long id : f.node->depend_ids()->ids()) indices.push_back(index_of_id[id]);
  std::sort(indices.begin(), indices.end());
  edge cube = one();
  for (auto i = indices.rbegin(); i != indices.rend(); ++i) cube = mk(*i, cube, zero());
  memo = {edge_of(f), cube, gc_calls, level_swaps_};
  return cube;
}

bddpp_manager::edge bddpp_manager::exist_rec(edge f, edge cube) {
  if (bdd_detail::edge_node(f) == node_one) return f;
  const long top = top_index(f);
  // Cube variables above f's top variable do not occur in f.
  while (cube != one() && top_index(cube) < top) cube = then_of(cube);
  if (cube == one()) return f;
  edge r;
  if (cache_.lookup(cache_op::exist, f, cube, 0, r)) return r;
  if (top_index(cube) == top) {
    const edge rest = then_of(cube);
    const edge t = exist_rec(then_of(f), rest);
    // Both halves are joined by OR because the variable disappears; if the first is already true,
    // the second need not be computed.
    r = t == one() ? t : or_rec(t, exist_rec(else_of(f), rest));
  } else {
    const edge t = exist_rec(then_of(f), cube);
    r = mk(top, t, exist_rec(else_of(f), cube));
  }
  cache_.store(cache_op::exist, f, cube, 0, r);
  return r;
}

// Conjoins and quantifies in one walk, so the full product f AND g need not be built first.
// Quantifying f and g apart would be wrong: for f = x and g = NOT x the result is false, yet each
// alone gives true.
bddpp_manager::edge bddpp_manager::and_exist_rec(edge f, edge g, edge cube) {
  if (f == zero() || g == zero() || f == edge_not(g)) return zero();
  if (f == one() || f == g) return exist_rec(g, cube);
  if (g == one()) return exist_rec(f, cube);
  const long fi = top_index(f);
  const long gi = top_index(g);
  const long top = fi < gi ? fi : gi;
  while (cube != one() && top_index(cube) < top) cube = then_of(cube);
  if (cube == one()) return and_rec(f, g);
  if (g < f) std::swap(f, g);  // commutative: one cache slot per pair
  edge r;
  if (cache_.lookup(cache_op::and_exist, f, g, cube, r)) return r;
  // Read again, since f and g may have changed places after fi and gi were taken.
  const long f_top = top_index(f);
  const long g_top = top_index(g);
  const edge ft = f_top == top ? then_of(f) : f, fe = f_top == top ? else_of(f) : f;
  const edge gt = g_top == top ? then_of(g) : g, ge = g_top == top ? else_of(g) : g;
  if (top_index(cube) == top) {
    const edge rest = then_of(cube);
    const edge t = and_exist_rec(ft, gt, rest);
    r = t == one() ? t : or_rec(t, and_exist_rec(fe, ge, rest));
  } else {
    const edge t = and_exist_rec(ft, gt, cube);
    r = mk(top, t, and_exist_rec(fe, ge, cube));
  }
  cache_.store(cache_op::and_exist, f, g, cube, r);
  return r;
}

bdd bddpp_manager::Bdd_and_exist(const bdd& f, const bdd& g, const bdd& cube) {
  if (f.node == nullptr || g.node == nullptr) return Bdd_and(f, g);  // reports the null operand
  // Reordering has to come before the cube is built and the edges are taken, as the recursion
  // relies on levels that stay put.
  maybe_reorder();
  const edge c = positive_cube(cube);
  return handle(and_exist_rec(edge_of(f), edge_of(g), c));
}

bdd bddpp_manager::Bdd_exist_cube(const bdd& f, const bdd& cube) {
  if (f.node == nullptr) return f;
  maybe_reorder();
  const edge c = positive_cube(cube);
  return handle(exist_rec(edge_of(f), c));
}

bdd bddpp_manager::Bdd_forall_cube(const bdd& f, const bdd& cube) {
  if (f.node == nullptr) return f;
  maybe_reorder();
  const edge c = positive_cube(cube);
  // For all is NOT exists NOT: over b, the function a OR b becomes NOT a AND NOT b, then NOT a,
  // and finally a.
  return handle(edge_not(exist_rec(edge_not(edge_of(f)), c)));
}

bddpp_manager::edge bddpp_manager::permute_rec(edge f, edge token,
                                              const std::vector<long>& new_id_of_id) {
  bdd_node* x = bdd_detail::edge_node(f);
  if (x == node_one) return f;
  const edge xf = bdd_detail::edge_regular(f);
  edge r;
  if (!cache_.lookup(cache_op::permute, xf, token, 0, r)) {
    const edge t = permute_rec(then_of(xf), token, new_id_of_id);
    const edge e = permute_rec(else_of(xf), token, new_id_of_id);
    long id = x->id;
    // An id past the end of the table, or with a target outside 0 to variables_number - 1, keeps
    // its variable. The table applies to all variables at once: {1, 0} turns x0 AND NOT x1 into x1
    // AND NOT x0.
    if (id < static_cast<long>(new_id_of_id.size()) && new_id_of_id[id] >= 0 &&
        new_id_of_id[id] < variables_number)
      id = new_id_of_id[id];
    // The renamed variable may sit anywhere in the order.
    r = var_ite(index_of_id[id], t, e);
    cache_.store(cache_op::permute, xf, token, 0, r);
  }
  return bdd_detail::edge_inverse(f) ? edge_not(r) : r;
}

bdd bddpp_manager::Bdd_permute(const bdd& f, const std::vector<long>& new_id_of_id) {
  if (f.node == nullptr || f.node == node_one) return f;
  maybe_reorder();
  // Equal permutations share a key, so that the cache serves every image step.
  auto known = permutation_tokens_.find(new_id_of_id);
  if (known == permutation_tokens_.end())
    known = permutation_tokens_.emplace(new_id_of_id, static_cast<long>(permutation_tokens_.size())).first;
  // The token stands for the whole vector in the cache key. A new vector gets the number of
  // vectors known before it, so that different permutations do not share results.
  const edge token = static_cast<edge>(known->second);
  return handle(permute_rec(edge_of(f), token, new_id_of_id));
}

bddpp_manager::edge bddpp_manager::constrain_rec(edge f, edge c) {
  // Tested first, so an empty care set gives false even when f is true.
  if (c == zero()) return zero();
  if (c == one() || bdd_detail::edge_node(f) == node_one) return f;
  if (f == c) return one();
  if (f == edge_not(c)) return zero();
  // constrain(NOT f, c) = NOT constrain(f, c): keep f regular for the cache.
  const bool negate = bdd_detail::edge_inverse(f);
  if (negate) f = edge_not(f);
  edge r;
  if (!cache_.lookup(cache_op::constrain, f, c, 0, r)) {
    const long fi = top_index(f), ci = top_index(c);
    const long top = fi < ci ? fi : ci;
    const edge ft = fi == top ? then_of(f) : f, fe = fi == top ? else_of(f) : f;
    const edge ct = ci == top ? then_of(c) : c, ce = ci == top ? else_of(c) : c;
    // Where c is false on one side, the value there is free and the result takes the other side
    // without a new node: f = a AND b with c = a gives b. Both sides cannot be false, as c is not.
    if (ct == zero()) r = constrain_rec(fe, ce);
    else if (ce == zero()) r = constrain_rec(ft, ct);
    else r = mk(top, constrain_rec(ft, ct), constrain_rec(fe, ce));
    cache_.store(cache_op::constrain, f, c, 0, r);
  }
  return negate ? edge_not(r) : r;
}

// Differs from constrain_rec in keeping out variables that f does not read. With a above b, f = b
// and c true when a equals b, constrain_rec gives a; here c first loses a and becomes true, so the
// result is b.
bddpp_manager::edge bddpp_manager::simplify_rec(edge f, edge c) {
  if (c == zero()) return zero();
  if (c == one() || bdd_detail::edge_node(f) == node_one) return f;
  if (f == c) return one();
  if (f == edge_not(c)) return zero();
  const bool negate = bdd_detail::edge_inverse(f);
  if (negate) f = edge_not(f);
  edge r;
  if (!cache_.lookup(cache_op::simplify, f, c, 0, r)) {
    const long fi = top_index(f), ci = top_index(c);
    if (ci < fi) {
      // f does not read c's top variable: the care set forgets it.
      r = simplify_rec(f, or_rec(then_of(c), else_of(c)));
    } else {
      const edge ft = then_of(f), fe = else_of(f);
      const edge ct = ci == fi ? then_of(c) : c, ce = ci == fi ? else_of(c) : c;
      if (ct == zero()) r = simplify_rec(fe, ce);
      else if (ce == zero()) r = simplify_rec(ft, ct);
      else r = mk(fi, simplify_rec(ft, ct), simplify_rec(fe, ce));
    }
    cache_.store(cache_op::simplify, f, c, 0, r);
  }
  return negate ? edge_not(r) : r;
}

bdd bddpp_manager::Bdd_constrain(const bdd& f, const bdd& c) {
  if (f.node == nullptr || c.node == nullptr) return Bdd_and(f, c);  // reports the null operand
  maybe_reorder();
  return handle(constrain_rec(edge_of(f), edge_of(c)));
}

bdd bddpp_manager::Bdd_restrict(const bdd& f, const bdd& c) {
  if (f.node == nullptr || c.node == nullptr) return Bdd_and(f, c);
  maybe_reorder();
  return handle(simplify_rec(edge_of(f), edge_of(c)));
}
