// Clauses of an and-inverter graph for CaDiCaL, by the Tseitin encoding.
#pragma once

#include <cadical.hpp>

#include "automaton/property.h"
#include "sat/aig.h"

namespace sat {

// The numbering used by the solvers that hold one copy of the circuit: AIG
// node n is solver variable n + 1; variable 1 is the constant and is false.
inline int fixed_lit(aig_lit a) {
  const int v = static_cast<int>(aig_node(a)) + 1;
  return aig_negated(a) ? -v : v;
}

// out <-> a AND b, over solver literals.
inline void add_and_clauses(CaDiCaL::Solver& s, int out, int a, int b) {
  s.add(-out), s.add(a), s.add(0);
  s.add(-out), s.add(b), s.add(0);
  s.add(out), s.add(-a), s.add(-b), s.add(0);
}

// Settings for a solver asked many small questions: no profile and the wall clock for its
// statistics (reading the process clock is a system call, several per question, which
// cost more than a small question itself), and nothing written to the standard output.
inline void settle_for_many_questions(CaDiCaL::Solver& s) {
  s.set("quiet", 1);
  s.set("profile", 0);
  s.set("realtime", 1);
}

// One copy of every AND of `g` in the fixed numbering, and the constant.
void add_fixed_copy(CaDiCaL::Solver& s, const aig& g);

// Stops a solver call once the run's deadline passes or a stop is requested.
class run_terminator : public CaDiCaL::Terminator {
 public:
  explicit run_terminator(const run_control& control) : control(control) {}
  bool terminate() override { return control.should_stop(); }
  const run_control& bounds() const { return control; }

 private:
  const run_control& control;
};

}  // namespace sat
