// Conjunction, disjunction, if-then-else and the connectives built on them.
#include <cstdlib>
#include <iostream>

#include "bdd/bdd.h"

using bdd_detail::cache_op;
using bdd_detail::edge;
using bdd_detail::edge_not;

// Computes the Boolean connectives on edges, an edge being a node with a link of 1 or -1, where -1
// stands for the complement. The handle versions of and, or and if-then-else call maybe_reorder,
// run a recursion on bare edges and wrap the resulting edge in a handle again. The recursions
// split on the smallest level index among the operands, solve both cofactors and join them with
// mk, keeping results in cache_. A then edge has no sign of its own and simply inherits that of
// the edge above, while an else edge multiplies its own sign in.
bddpp_manager::edge bddpp_manager::then_of(edge e) {
  return bdd_detail::make_edge(bdd_detail::edge_node(e)->then_node, bdd_detail::edge_link(e));
}

// Signs multiply: a complemented e with a complemented else link gives -1 * -1 = 1, a regular
// edge.
bddpp_manager::edge bddpp_manager::else_of(edge e) {
  const bdd_node* n = bdd_detail::edge_node(e);
  return bdd_detail::make_edge(n->else_node, bdd_detail::edge_link(e) * n->else_link_type);
}

bdd bddpp_manager::handle(edge e) {
  return bdd(this, bdd_detail::edge_link(e), bdd_detail::edge_node(e));
}

// The constant cases are settled first, so past them both operands have a top variable and a
// level.
bddpp_manager::edge bddpp_manager::and_rec(edge f, edge g) {
  if (f == g) return f;
  if (f == edge_not(g)) return zero();
  if (f == one()) return g;
  if (g == one()) return f;
  if (f == zero() || g == zero()) return zero();
  if (g < f) std::swap(f, g);  // commutative: one cache slot per pair
  edge r;
  if (cache_.lookup(cache_op::conj, f, g, 0, r)) return r;
  const long fi = top_index(f);
  const long gi = top_index(g);
  const long top = fi < gi ? fi : gi;
  // An operand whose top variable lies below top does not read that variable, so it enters both
  // branches unchanged. With fi = 2 and gi = 5, top is 2, f is split and g is passed whole.
  const edge t = and_rec(fi == top ? then_of(f) : f, gi == top ? then_of(g) : g);
  const edge e = and_rec(fi == top ? else_of(f) : f, gi == top ? else_of(g) : g);
  r = mk(top, t, e);
  cache_.store(cache_op::conj, f, g, 0, r);
  return r;
}

bddpp_manager::edge bddpp_manager::ite_rec(edge f, edge g, edge h) {
  // Reduce to simpler forms first; the remaining triples are normalised so that
  // f and g are regular, which lets equal functions share one cache slot.
  if (f == one()) return g;
  if (f == zero()) return h;
  // g counts only where f is 1, so there g == f means 1 and its complement means 0.
  if (g == f) g = one();
  else if (g == edge_not(f)) g = zero();
  // h counts only where f is 0, which turns the values round. For ite(f, f, not f), g has become
  // one above, h becomes one here, and the next test returns one.
  if (h == f) h = zero();
  else if (h == edge_not(f)) h = one();
  if (g == h) return g;
  if (g == one() && h == zero()) return f;
  if (g == zero() && h == one()) return edge_not(f);
  if (g == one()) return or_rec(f, h);
  if (g == zero()) return and_rec(edge_not(f), h);
  if (h == zero()) return and_rec(f, g);
  if (h == one()) return edge_not(and_rec(f, edge_not(g)));
  // ite(not f, g, h) equals ite(f, h, g). This must precede the test on g, because the swap may
  // bring a complemented edge into g.
  if (bdd_detail::edge_inverse(f)) {
    f = edge_not(f);
    std::swap(g, h);
  }
  bool negate = false;
  // ite(f, not g, not h) equals not ite(f, g, h), so the sign is taken out here and put back on
  // the result.
  if (bdd_detail::edge_inverse(g)) {
    g = edge_not(g);
    h = edge_not(h);
    negate = true;
  }
  edge r;
  if (!cache_.lookup(cache_op::ite, f, g, h, r)) {
    const long fi = top_index(f), gi = top_index(g), hi = top_index(h);
    long top = fi;
    if (gi >= 0 && gi < top) top = gi;
    if (hi >= 0 && hi < top) top = hi;
    const edge t = ite_rec(fi == top ? then_of(f) : f, gi == top ? then_of(g) : g,
                           hi == top ? then_of(h) : h);
    const edge e = ite_rec(fi == top ? else_of(f) : f, gi == top ? else_of(g) : g,
                           hi == top ? else_of(h) : h);
    r = mk(top, t, e);
    cache_.store(cache_op::ite, f, g, h, r);
  }
  // The cache holds the value of the normalised triple, so the sign is applied after a hit as well
  // as after a fresh computation.
  return negate ? edge_not(r) : r;
}

bdd_node* bddpp_manager::Bdd_and(int a, bdd_node* x, int b, bdd_node* y, int& link) {
  if (x == nullptr || y == nullptr) {
    Diagnostics().fatal("ERROR: call bddpp_manager::Bdd_and() with null reference\nBdd_and(",
                        static_cast<void*>(x), ",", static_cast<void*>(y), ")");
  }
  const edge r = and_rec(bdd_detail::make_edge(x, a), bdd_detail::make_edge(y, b));
  link = bdd_detail::edge_link(r);
  return bdd_detail::edge_node(r);
}

bdd_node* bddpp_manager::Bdd_or(int a, bdd_node* x, int b, bdd_node* y, int& link) {
  if (x == nullptr || y == nullptr) {
    Diagnostics().fatal("ERROR: call bddpp_manager::Bdd_or() with null reference");
  }
  const edge r = or_rec(bdd_detail::make_edge(x, a), bdd_detail::make_edge(y, b));
  link = bdd_detail::edge_link(r);
  return bdd_detail::edge_node(r);
}

bdd bddpp_manager::Bdd_not(const bdd& f) { return bdd(this, -f.link_type, f.node); }

bdd bddpp_manager::Bdd_and(const bdd& f, const bdd& g) {
  // A reordering has to come before the recursion: and_rec keeps the level number top across its
  // recursive calls and hands it to mk afterwards.
  maybe_reorder();
  int link = 1;
  bdd_node* n = Bdd_and(f.link_type, f.node, g.link_type, g.node, link);
  return bdd(this, link, n);
}

bdd bddpp_manager::Bdd_or(const bdd& f, const bdd& g) {
  maybe_reorder();
  int link = 1;
  bdd_node* n = Bdd_or(f.link_type, f.node, g.link_type, g.node, link);
  return bdd(this, link, n);
}

// The two products cover the cases where exactly one operand is 1.
bdd bddpp_manager::Bdd_xor(const bdd& f, const bdd& g) {
  return Bdd_or(Bdd_and(f, Bdd_not(g)), Bdd_and(Bdd_not(f), g));
}

bdd bddpp_manager::Bdd_xnor(const bdd& f, const bdd& g) { return Bdd_not(Bdd_xor(f, g)); }

int bddpp_manager::Bdd_equiv(const bdd& f, const bdd& g) {
  return Bdd_is_one_tautologic(Bdd_xnor(f, g));
}

// f implies g when (not f) or g is constant 1; a constant 0 for f therefore implies everything.
int bddpp_manager::Bdd_imply(const bdd& f, const bdd& g) {
  return Bdd_is_one_tautologic(Bdd_or(Bdd_not(f), g));
}

int bddpp_manager::Bdds_excl(const bdd& f, const bdd& g) {
  return Bdd_is_zero_tautologic(Bdd_and(f, g));
}

bdd bddpp_manager::Bdd_ite(const bdd& f, const bdd& g, const bdd& h) {
  // An operand without a node meets the conjunction's null check, as in (f AND g) OR (NOT f AND h).
  if (f.node == nullptr || g.node == nullptr) return Bdd_and(f, g);
  if (h.node == nullptr) return Bdd_and(Bdd_not(f), h);
  maybe_reorder();
  return handle(ite_rec(edge_of(f), edge_of(g), edge_of(h)));
}

// The selector is a literal given by sign and level. Index -1 selects the constant, so a = 1
// yields g and a = -1 yields h; with a = -1 and index 3, g is taken where the variable at level 3
// is 0.
bdd bddpp_manager::Bdd_ite(int a, long index, const bdd& g, const bdd& h) {
  bdd v;
  if (index == -1) {
    v = bdd(this, a, node_one);
  } else if (index >= 0 && index < variables_number) {
    v = bdd(this, a, var_nodes[id_of_index[index]]);
  } else {
    Diagnostics().error("ERROR: abnormal index in bddpp_manager::Bdd_ite()");
    // The null node carries the bad index into the null check of the three-handle version.
    v = bdd(this, a, nullptr);
  }
  return Bdd_ite(v, g, h);
}

bdd bddpp_manager::Bdd_then(const bdd& f) {
  if (f.node == node_one || f.node == nullptr) {
    Diagnostics().fatal("ERROR in Bdd_then(): calling with a tautologic function!");
  }
  return bdd(this, f.link_type, f.node->then_node);
}

bdd bddpp_manager::Bdd_else(const bdd& f) {
  if (f.node == node_one || f.node == nullptr) {
    Diagnostics().fatal("ERROR in Bdd_else(): calling with a tautologic function!");
  }
  return bdd(this, f.link_type * f.node->else_link_type, f.node->else_node);
}

// Both constants share node_one, and the link alone tells them apart: 1 is true, -1 is false.
int bddpp_manager::Bdd_is_one_tautologic(const bdd& f) {
  return f.node == node_one && f.link_type == 1;
}

int bddpp_manager::Bdd_is_zero_tautologic(const bdd& f) {
  return f.node == node_one && f.link_type == -1;
}

int bddpp_manager::Bdd_is_tautology(const bdd& f) { return f.node == node_one; }

int bddpp_manager::Bdd_is_tautology(const bdd& f, int value) {
  return value != 0 ? Bdd_is_one_tautologic(f) : Bdd_is_zero_tautologic(f);
}

namespace {

bool is_literal_node(const bdd_node* n) {
  // A variable node is x ? 1 : 0. Both children are the terminal, and the else link of -1 turns
  // its 1 into 0.
  return n != nullptr && n->id >= 0 && n->then_node == n->else_node && n->else_link_type == -1 &&
         n->then_node->id == -1;
}

}  // namespace

int bddpp_manager::Bdd_is_var(const bdd& f) { return is_literal_node(f.node) && f.link_type == 1; }

int bddpp_manager::Bdd_is_negvar(const bdd& f) {
  return is_literal_node(f.node) && f.link_type == -1;
}
