// Property-directed reachability: frames F_1 .. F_k over-approximate the
// states reachable in at most 1 .. k clocks by clauses over the latches.
// States that lead to a target are blocked frame by frame, each blocked cube
// generalised (the solver's core, then literal dropping) and pushed as far as
// it stays inductive relative to the frames; when two frames become equal
// their clauses are an inductive invariant that excludes every target.
//
// The frames hold for any question (every clause is true of the states
// reachable within its frame), so one instance answers the targets of a whole
// circuit one after the other and each learns from those before it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <cadical.hpp>

#include "automaton/property.h"
#include "sat/bmc.h"
#include "sat/circuit_aig.h"
#include "sat/cnf.h"
#include "sat/cube.h"
#include "sat/step_values.h"

namespace sat {

struct pdr_stats {
  long sat_calls = 0;
  long blocked_cubes = 0;
  long frames = 0;
};

class pdr {
 public:
  pdr(const circuit_aig& circuit, const run_control& control);
  ~pdr();

  struct answer {
    search_outcome outcome = search_outcome::stopped;
    run_values run;                // when found: a run whose last clock is a target
    std::vector<cube> invariant;   // when none: clauses (negated cubes) of the proof
  };
  answer reach(aig_lit target);

  const pdr_stats& stats() const { return counters; }
  // Every clause learned so far with the number of clocks it holds for.
  std::vector<lemma> lemmas_known() const;

 private:
  struct obligation;
  struct stopped {};  // thrown when the run's deadline passes or a stop is requested

  CaDiCaL::Solver& frame(int level);
  void ensure_frames(int top);
  std::unique_ptr<CaDiCaL::Solver> new_solver();
  int solve(CaDiCaL::Solver& s);

  int cur_lit(int l) const;
  int next_lit(int l) const;
  bool contains_init(const cube& c) const;

  void extract(CaDiCaL::Solver& s, std::vector<int>& state, step_values& values) const;
  cube lift(const std::vector<int>& state, const step_values& values, const cube* successor,
            aig_lit target);
  // Is F_{level-1} & !c & T & c' unsatisfiable? If so `core` is a sub-cube of c
  // that still excludes the initial state and is blocked as well.
  bool blocked_at(const cube& c, int level, cube* core);
  bool already_blocked(const cube& c, int level);
  cube generalise(const cube& c, int level);
  void add_lemma(const cube& c, int level);
  // Proof obligations from a bad cube at `level`; true when a run was found.
  bool block(cube bad, const step_values& values, int level, run_values& run);
  // Moves clauses forward; returns the level whose frame equals the next one, or 0.
  int propagate(int upto);

  const circuit_aig& c;
  run_terminator terminator;
  std::vector<std::unique_ptr<CaDiCaL::Solver>> frames;  // frames[0]: the initial state
  std::unique_ptr<CaDiCaL::Solver> lifter;               // the circuit alone
  int lifter_variables = 0;                              // last variable the lifter uses
  std::vector<std::vector<cube>> lemmas;                 // by level; entry 0 unused
  std::vector<cube> invariant_lemmas;                    // hold in every frame
  pdr_stats counters;
};

// Checks, with a fresh solver, that the clauses of `invariant` hold in the
// initial state, are kept by every transition and exclude every `target`
// transition. Returns an empty string when they do, otherwise what fails.
std::string check_invariant(const circuit_aig& circuit, const std::vector<cube>& invariant,
                            aig_lit target, const run_control& control);

}  // namespace sat
