// One `.names` table as the grammar reads it, and its conversion into an equation of
// the expression forest.
#pragma once

#include <list>
#include <string>

#include "diag/diag_sink.h"
#include "expr/bddexpression.h"

// Values of a cover row.
constexpr int blif_value_zero = 0;
constexpr int blif_value_one = 1;
constexpr int blif_value_dont_care = 2;

class class_equation_blif {
 public:
  std::list<std::string> vars;     // the table's inputs, then the defined signal
  std::list<std::list<int>> pla;   // cover rows, each of blif_value_* values

  // Builds the equation "last name = cover" in `wood`, where it is registered and
  // owned, and returns it. Rows whose output value is 0 are OFF rows; all others
  // (output 1, "-", or a row too short to reach the output) are ON rows. A table of
  // ON rows is their union (no row: FALSE), a table of OFF rows the complement of
  // theirs. Returns null after reporting through `diag` when a name is not a
  // variable of the forest's manager, a row is longer than the names, or ON and OFF
  // rows are mixed.
  Bddexpression* bddexpression_convert(Bddexpressionwood* wood,
                                       const diag_sink& diag = default_diag_sink());
};
