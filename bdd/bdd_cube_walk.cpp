#include "bdd/bdd_cube_walk.h"

#include <algorithm>

using bdd_detail::internals;

namespace {

bool is_terminal(const bdd_node* n) { return n->id < 0; }

}  // namespace

bool Append_cube_text(const bdd& f, const char* op_and, const char* op_not,
                      const char* op_not_close, std::string& out) {
  if (internals::node(f) == nullptr) return false;
  const bdd_node* n = internals::node(f);
  int link = internals::link(f);
  if (is_terminal(n)) {
    out += link == bdd_link_normal ? "1" : "0";
    return true;
  }
  const std::vector<std::string>& names = internals::names(*n->owner());
  const std::size_t mark = out.size();
  bool first = true;
  while (!is_terminal(n)) {
    // The then edge keeps the link of the node's edge; the else edge multiplies it.
    const int else_link = link * n->else_link_type;
    const bool then_false = is_terminal(n->then_node) && link == bdd_link_inverse;
    const bool else_false = is_terminal(n->else_node) && else_link == bdd_link_inverse;
    if (then_false == else_false) {
      out.resize(mark);
      return false;
    }
    if (!first) out += op_and;
    first = false;
    if (else_false) {
      out += names[static_cast<std::size_t>(n->id)];
      n = n->then_node;
    } else {
      out += op_not;
      out += names[static_cast<std::size_t>(n->id)];
      out += op_not_close;
      link = else_link;
      n = n->else_node;
    }
  }
  if (link != bdd_link_normal) {
    out.resize(mark);
    return false;
  }
  return true;
}

int Bdd_cube_imply(bddpp_manager& m, const bdd& cube, const bdd& g) {
  const bdd_node* c = internals::node(cube);
  int c_link = internals::link(cube);
  const bdd_node* x = internals::node(g);
  int x_link = internals::link(g);
  if (c == nullptr || x == nullptr) return m.Bdd_imply(cube, g);
  // Follow g along the single path of the cube; a variable of g that the cube
  // leaves free, or a cube that is not one, takes the general test.
  while (!is_terminal(x)) {
    if (is_terminal(c)) return m.Bdd_imply(cube, g);
    const long ci = m.Index_of_id(c->id);
    const long xi = m.Index_of_id(x->id);
    const int c_else = c_link * c->else_link_type;
    const bool then_false = is_terminal(c->then_node) && c_link == bdd_link_inverse;
    const bool else_false = is_terminal(c->else_node) && c_else == bdd_link_inverse;
    if (then_false == else_false) return m.Bdd_imply(cube, g);
    if (xi < ci) return m.Bdd_imply(cube, g);
    const bool value = else_false;
    if (xi == ci) {
      if (value) {
        x = x->then_node;
      } else {
        x_link *= x->else_link_type;
        x = x->else_node;
      }
    }
    if (value) {
      c = c->then_node;
    } else {
      c_link = c_else;
      c = c->else_node;
    }
  }
  // g is constant on the rest of the path: the cube is inside g when g is true
  // there, or when the cube itself is empty.
  if (x_link == bdd_link_normal) return 1;
  return m.Bdd_is_zero_tautologic(cube) ? 1 : 0;
}

bdd Bdd_cube_of_literals(bddpp_manager& m, std::vector<std::pair<long, int>>& literals) {
  std::sort(literals.begin(), literals.end());
  // From the last variable up, each literal puts one node above the cube built so far.
  bdd_node* n = internals::one(m);
  int link = bdd_link_normal;
  long above = -1;  // index of the literal placed last
  int above_value = 0;
  for (auto it = literals.rbegin(); it != literals.rend(); ++it) {
    if (it->first == above) {
      if ((it->second != 0) != (above_value != 0)) return m.Bdd_zero();
      continue;
    }
    above = it->first;
    above_value = it->second;
    int result_link = bdd_link_normal;
    n = it->second != 0 ? m.Find_or_create_bdd_node(it->first, link, bdd_link_inverse, n,
                                                    internals::one(m), result_link)
                        : m.Find_or_create_bdd_node(it->first, bdd_link_inverse, link,
                                                    internals::one(m), n, result_link);
    link = result_link;
  }
  return bdd(&m, link, n);
}
