// Text rendering: products and sums of products with caller-chosen words, and
// the indented tree dumps of the diagnostics with their numbering and marks.
#include <iostream>
#include <unordered_set>
#include <vector>

#include "bdd/bdd.h"

using bdd_detail::internals;

// Renders functions as text, either as a formula or as an indented tree. For a formula, Bdd_sop
// fills a list of cubes, and each cube is spread into one value per level and written with the
// caller's words. For a tree, a first walk numbers the nodes and tree_walk then prints them, using
// marks to expand a shared node only once. Numbering and printing use the same mark field, so the
// marks must be cleared before each of them.
std::string bddpp_manager::Print_product_to_String_pref_suff(const char* op_and,
                                                             const char* op_not,
                                                             const char* op_not_close,
                                                             const bdd& cube, const char* prefix,
                                                             const char* suffix) {
  if (Bdd_is_zero_tautologic(cube)) return "0";
  if (Bdd_is_one_tautologic(cube)) return "1";
  // The entries are addressed by level, not by variable id, so literals come out in the current
  // variable order.
  std::vector<int> values(variables_number);
  Bdd_to_literals(cube, values.data());
  std::string text;
  bool first = true;
  for (long i = 0; i < variables_number; ++i) {
    if (values[i] == literal_free) continue;
    if (!first) text += op_and;
    first = false;
    // The negation words enclose prefix, name and suffix together: with "!(" and ")" around a name
    // b and no affixes, the result is "!(b)".
    if (values[i] == 0) text += op_not;
    text += prefix;
    text += Name_var_by_index(i);
    text += suffix;
    if (values[i] == 0) text += op_not_close;
  }
  return text;
}

std::string bddpp_manager::Print_sop_to_String_pref_suff(const char* op_or, const char* op_and,
                                                         const char* op_not,
                                                         const char* op_not_close, const bdd& f,
                                                         const char* prefix, const char* suffix,
                                                         int mode) {
  std::list<bdd> cover;
  Bdd_sop(f, cover, mode);
  // An empty cover is a sum without terms, which is 0.
  if (cover.empty()) return "0";
  std::string text;
  for (const bdd& cube : cover) {
    if (!text.empty()) text += op_or;
    text += Print_product_to_String_pref_suff(op_and, op_not, op_not_close, cube, prefix, suffix);
  }
  return text;
}

void bddpp_manager::Print_sop(const char* op_or, const char* op_and, const char* op_not,
                              const char* op_not_close, std::ostream& os, const bdd& f, int mode) {
  os << Print_sop_to_String_pref_suff(op_or, op_and, op_not, op_not_close, f, "", "", mode);
}

// Writes a sum such as "a . !b + c"; the manager is taken from the handle, so f must belong to
// one.
void Print_debug_bdd(std::ostream& os, bdd f) {
  f.owner()->Print_sop(" + ", " . ", "!", "", os, f, 0);
}

void bddpp_manager::Chars(char ch, int count, std::ostream& os) {
  for (int i = 0; i < count; ++i) os << ch;
}

void bddpp_manager::Print_bdd_structure(std::ostream& os, const bdd& f) {
  Bdd_clear_marks(f.node);
  Bdd_incremental_id(f.node, 0);
  // Numbering leaves a mark on each node it reached. Without this second clearing, tree_walk would
  // report the root as already found and stop.
  Bdd_clear_marks(f.node);
  if (f.link_type == 1) {
    Print_bdd_structure_loc(os, 0, f.node);
  } else {
    os << "not(" << std::endl;
    // The body starts at column 5, and the closing parenthesis lands in column 3, right under the
    // opening one of "not(".
    Print_bdd_structure_loc(os, 5, f.node);
    os << "   )" << std::endl;
  }
}

namespace {

// One tree line for a node: the variable node, the terminal, or an "if" line.
template <class Label>
void tree_walk(bddpp_manager& m, std::ostream& os, int indent, bdd_node* n, bool use_marks,
               Label label) {
  m.Chars(' ', indent, os);
  // Only nodes printed as an "if" line get marked below, so the terminal and plain variables are
  // written out each time they are met.
  if (use_marks && n->mark != 0) {
    os << "already found node: " << m.Incremental_id_of(n) << std::endl;
    return;
  }
  // The terminal has id -1 and must be caught before its id is used to look up a level and a name.
  if (n == internals::one(m)) {
    os << "1 (node: " << label(n) << ",index: " << -1 << ")" << std::endl;
    return;
  }
  const long index = m.Index_of_id(n->id);
  const std::string& name = m.Name_of_id(n->id);
  if (n == internals::var_node(m, n->id)) {
    os << name << " (node: " << label(n) << ",index: " << index << ")" << std::endl;
    return;
  }
  if (use_marks) n->mark = 1;
  os << "if " << name << " (node: " << label(n) << ",index: " << index << ")" << std::endl;
  tree_walk(m, os, indent + 2, n->then_node, use_marks, label);
  m.Chars(' ', indent, os);
  os << "else (not " << name << ")" << std::endl;
  if (n->else_link_type == 1) {
    tree_walk(m, os, indent + 2, n->else_node, use_marks, label);
  } else {
    m.Chars(' ', indent + 2, os);
    os << "not(" << std::endl;
    // "not(" starts at indent + 2, which puts both parentheses at indent + 5 and the enclosed
    // subtree one column further, at indent + 6.
    tree_walk(m, os, indent + 6, n->else_node, use_marks, label);
    m.Chars(' ', indent + 2, os);
    os << "   )" << std::endl;
  }
}

}  // namespace

void bddpp_manager::Print_bdd_structure_loc(std::ostream& os, int indent, bdd_node* n) {
  tree_walk(*this, os, indent, n, true,
            [this](const bdd_node* x) { return Incremental_id_of(x); });
}

// Runs without marks, so a shared node is printed in full on each path that reaches it, and the
// output can grow far beyond the node count. It needs no numbering pass, since global_id is stored
// in the node.
void bddpp_manager::Print_bdd_global_structure_loc(std::ostream& os, int indent, bdd_node* n) {
  tree_walk(*this, os, indent, n, false, [](const bdd_node* x) { return x->global_id; });
}

void bddpp_manager::Bdd_clear_marks(bdd_node* n) {
  // Every node reachable from n is cleared, marked or not; each is visited once.
  std::unordered_set<bdd_node*> seen;
  std::vector<bdd_node*> todo{n};
  while (!todo.empty()) {
    bdd_node* x = todo.back();
    todo.pop_back();
    // Visited nodes are tracked in a separate set, because the marks being reset may hold any
    // value and cannot show where the walk has been.
    if (x == nullptr || !seen.insert(x).second) continue;
    x->mark = 0;
    if (x->id < 0 || x->id >= variables_number) continue;
    todo.push_back(x->then_node);
    todo.push_back(x->else_node);
  }
}

void bddpp_manager::Bdd_global_clear_marks() {
  node_one->mark = 0;
  map.for_each([](bdd_node* n) { n->mark = 0; });
}

// Numbers nodes in preorder, then branch before else branch, and returns the next free number. For
// a AND b from 0, the a node gets 0, the b node 1 and the terminal 2; the later visits to the
// terminal find it marked, and 3 is returned. Marks must be clear on entry, as a marked node is
// passed over with everything below it.
long bddpp_manager::Bdd_incremental_id(bdd_node* n, long next) {
  if (n == nullptr) {
    Diagnostics().error(
        "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!");
    return next;
  }
  if (n->mark != 0) return next;
  n->mark = 1;
  incremental_ids_[n] = next;
  if (n == node_one) return next + 1;
  const long after_then = Bdd_incremental_id(n->then_node, next + 1);
  return Bdd_incremental_id(n->else_node, after_then);
}

// A node without a number gives 0, which is also the number of the root in Print_bdd_structure.
long bddpp_manager::Incremental_id_of(const bdd_node* n) const {
  auto known = incremental_ids_.find(n);
  return known == incremental_ids_.end() ? 0 : known->second;
}
