// Projection, substitution and renaming: walks that rebuild a diagram level by level.
#include <iostream>
#include <unordered_map>

#include "bdd/bdd.h"

using bdd_detail::cache_op;
using bdd_detail::edge;

bddpp_manager::edge bddpp_manager::keep_rec(edge f, long n) {
  const bdd_node* x = bdd_detail::edge_node(f);
  if (x == node_one) return f;
  const long k = index_of(x);
  if (k >= n) return one();  // a non-constant function is satisfiable
  edge r;
  if (cache_.lookup(cache_op::keep, f, static_cast<edge>(n), 0, r)) return r;
  const edge t = keep_rec(then_of(f), n);
  const edge e = keep_rec(else_of(f), n);
  r = mk(k, t, e);  // both parts depend on variables below k only
  cache_.store(cache_op::keep, f, static_cast<edge>(n), 0, r);
  return r;
}

bdd bddpp_manager::Bdd_keep_first_variables(const bdd& f, long n) {
  if (f.node == node_one) return bdd(this, f.link_type, node_one);
  return handle(keep_rec(edge_of(f), n));
}

bddpp_manager::edge bddpp_manager::compose_rec(edge f, const bdd_node* v, edge g) {
  bdd_node* x = bdd_detail::edge_node(f);
  // Below the variable's level nothing reads it: the function is its own substitution.
  if (x == node_one || index_of(x) > index_of(v)) return f;
  const edge xf = bdd_detail::edge_regular(f);
  const edge key_v = bdd_detail::make_edge(const_cast<bdd_node*>(v), 1);
  edge r;
  if (!cache_.lookup(cache_op::compose, xf, key_v, g, r)) {
    if (x->id == v->id) {
      r = ite_rec(g, then_of(xf), else_of(xf));
    } else {
      const edge t = compose_rec(then_of(xf), v, g);
      const edge e = compose_rec(else_of(xf), v, g);
      r = var_ite(index_of(x), t, e);
    }
    cache_.store(cache_op::compose, xf, key_v, g, r);
  }
  return bdd_detail::edge_inverse(f) ? bdd_detail::edge_not(r) : r;
}

bdd bddpp_manager::Bdd_compose(const bdd& f, const bdd& v, const bdd& g) {
  if (!Bdd_is_var(v)) {
    Diagnostics().error(
        "Warning in bddpp_manager::Bdd_compose(): second parametre is not a variable!");
    return Bdd_zero();
  }
  return Bdd_compose_loc(f, v, g);
}

bdd bddpp_manager::Bdd_compose_loc(const bdd& f, const bdd& v, const bdd& g) {
  if (f.node == node_one) return f;
  if (f.node == nullptr || g.node == nullptr) return Bdd_and(f, g);  // reports the null operand
  if (v.node == nullptr || v.node == node_one) return f;  // no variable: nothing is replaced
  return handle(compose_rec(edge_of(f), v.node, edge_of(g)));
}

bdd bddpp_manager::Bdd_replace_vars(const bdd& f, long* new_index) {
  if (f.node == node_one) return f;
  // The table differs from call to call, so results are remembered for this call only.
  std::unordered_map<bdd_node*, edge> done;
  auto rec = [&](auto& self, edge e) -> edge {
    bdd_node* x = bdd_detail::edge_node(e);
    if (x == node_one) return e;
    edge r;
    auto known = done.find(x);
    if (known != done.end()) {
      r = known->second;
    } else {
      const bdd v = Bdd_var_by_index(new_index[index_of(x)]);
      if (v.node == nullptr) {
        int link = 1;
        Bdd_and(1, nullptr, 1, x, link);  // reports the unbound variable and ends the program
      }
      const edge regular = bdd_detail::edge_regular(e);
      const edge el = self(self, else_of(regular));
      const edge th = self(self, then_of(regular));
      r = ite_rec(edge_of(v), th, el);
      done.emplace(x, r);
    }
    return bdd_detail::edge_inverse(e) ? bdd_detail::edge_not(r) : r;
  };
  return handle(rec(rec, edge_of(f)));
}
