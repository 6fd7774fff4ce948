/*
 * Converts one table of cover rows into a BDD equation. The names are resolved to variable indices
 * and the rows are checked before any cover is built, so a reported error leaves the forest
 * without a new equation. Each row then becomes a cube, the cubes are joined by OR, and the result
 * is complemented when the rows list the zeros of the function.
 */
#include "blif/blif_equation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "blif/blif_messages.h"

namespace {

// The cube of one row over the table's input variables. Literals are conjoined from
// the bottom of the variable order upwards, so that each step puts one node on top
// of the cube built so far.
bdd row_cube(bddpp_manager& m, const std::vector<long>& input_index,
             const std::list<int>& row) {
  std::vector<std::pair<long, int>> literals;
  std::size_t i = 0;
  // Stops at the shorter of row and inputs: the output value of a full row is not read, and inputs
  // a short row leaves out stay unconstrained.
  for (auto v = row.begin(); v != row.end() && i < input_index.size(); ++v, ++i) {
    if (*v != blif_value_dont_care) literals.emplace_back(input_index[i], *v);
  }
  std::sort(literals.begin(), literals.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  // A row without literals stays the constant one and makes the whole cover true.
  bdd cube = m.Bdd_one();
  for (const auto& [index, value] : literals) {
    bdd var = m.Bdd_var_by_index(index);
    cube = m.Bdd_and(value == blif_value_one ? var : m.Bdd_not(var), cube);
  }
  return cube;
}

}  // namespace

Bddexpression* class_equation_blif::bddexpression_convert(Bddexpressionwood* wood,
                                                         const diag_sink& diag) {
  if (wood == nullptr || wood->manager == nullptr || vars.empty()) return nullptr;
  bddpp_manager& m = *wood->manager;
  const std::string& defined = vars.back();

  std::vector<long> index;
  for (const auto& name : vars) {
    const long v = m.Index_var_by_name(name);
    if (v < 0) {
      diag.alert(blif_msg::signal_error(blif_msg::undeclared_signal, name));
      return nullptr;
    }
    index.push_back(v);
  }
  const long defined_index = index.back();
  // Without this the defined signal would be taken for one more input of the rows.
  index.pop_back();  // the input positions remain

  const std::size_t width = vars.size();
  bool on_rows = false;
  bool off_rows = false;
  for (const auto& row : pla) {
    if (row.size() > width) {
      diag.alert(blif_msg::row_too_long(defined));
      return nullptr;
    }
    const bool off = row.size() == width && row.back() == blif_value_zero;
    (off ? off_rows : on_rows) = true;
  }
  if (on_rows && off_rows) {
    diag.alert(blif_msg::signal_error(blif_msg::mixed_rows, defined));
    return nullptr;
  }

  bdd cover = m.Bdd_zero();
  for (const auto& row : pla) cover = m.Bdd_or(cover, row_cube(m, index, row));
  // With inputs a, b and the single row "11 0", the union is a AND b, and the equation becomes NOT
  // (a AND b).
  if (off_rows) cover = m.Bdd_not(cover);
  return wood->define(defined, m.Bdd_var_by_index(defined_index), cover, 0, 0);
}
