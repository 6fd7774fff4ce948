// Property-directed reachability (IC3): frames F_1 .. F_k over-approximate the states
// reachable within 1 .. k clocks by clauses over the latches. A state that leads to a target
// is lifted to a cube by ternary simulation and blocked frame by frame; each blocked cube is
// shrunk by the solver's core and by dropping literals, where a state that stops a literal
// from being dropped (a counterexample to generalisation) is blocked first when it can be;
// every lemma is pushed as far as it stays inductive relative to the frames. When two frames
// become equal their clauses are an inductive invariant that excludes every target.
//
// Each frame has a solver of its own that holds only the logic its questions read (the
// cones of the next-state functions asked about, loaded on first use, with variables of its
// own), so a question about a few latches costs little in a large circuit.
//
// Every lemma is true of the reachable states whatever is asked, so one instance answers
// the targets of a whole circuit one after the other and each reuses the frames before it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include <cadical.hpp>

#include "automaton/property.h"
#include "sat/bmc.h"
#include "sat/circuit_aig.h"
#include "sat/cnf.h"
#include "sat/cube.h"
#include "sat/step_values.h"
#include "sat/ternary_lift.h"

namespace sat {

struct ic3_stats {
  long sat_calls = 0;
  long lemmas = 0;
  long ctg_lemmas = 0;
  long frames = 0;
};

class ic3 {
 public:
  ic3(const circuit_aig& circuit, const run_control& control);
  ~ic3();

  struct answer {
    search_outcome outcome = search_outcome::stopped;
    run_values run;               // when found: a run whose last clock is a target
    std::vector<cube> invariant;  // when none: clauses (negated cubes) of the proof
  };
  answer reach(aig_lit target);

  const ic3_stats& stats() const { return counters; }
  // Every clause learned so far with the number of clocks it holds for.
  std::vector<lemma> lemmas_known() const;

 private:
  struct frame_solver;
  struct obligation;
  struct stopped {};  // thrown when the run's deadline passes or a stop is requested

  frame_solver& frame(int level) { return *frames[static_cast<std::size_t>(level)]; }
  int top() const { return static_cast<int>(frames.size()) - 1; }
  void ensure_frames(int top_level);
  std::unique_ptr<frame_solver> new_frame(bool initial);
  void load(frame_solver& f, aig_lit a);
  int solve(frame_solver& f);

  // Solver literals of a latch literal now and of its next-state function, loaded on use.
  int cur_lit(frame_solver& f, int l);
  int next_lit(frame_solver& f, int l);
  void add_clause(frame_solver& f, const cube& states);
  aig_lit next_aig(int l) const;

  void extract(frame_solver& f, std::vector<int>& state, step_values& values) const;
  // The states of `state` that, with `values`, go into `successor` (or make `target`).
  cube lift(const std::vector<int>& state, const step_values& values, const cube* successor,
            aig_lit target);
  // Is F_{level-1} & !c & T & c' unsatisfiable? If so `core` (when given) is a sub-cube of c
  // that still leaves out every initial state and is blocked as well. If not, the model
  // stays readable in frame level-1.
  bool blocked_at(const cube& c, int level, cube* core);
  bool subsumed_at(const cube& c, int level) const;
  cube generalise(const cube& c, int level, int depth);
  bool down(cube& c, int level, int depth);
  int push_up(const cube& c, int level);
  void add_lemma(const cube& c, int level);
  // Works on the obligations up to `level`; true when a run was found.
  bool block(int level, run_values& run);
  void enqueue(std::shared_ptr<obligation> o);
  // Moves clauses forward; returns the level whose frame equals the next one, or 0.
  int propagate(int upto);

  const circuit_aig& c;
  const run_control& control;
  run_terminator terminator;
  ternary_lifter lifter;
  std::vector<std::unique_ptr<frame_solver>> frames;  // frames[0]: the initial states
  // A lemma's cube with a 64-bit summary of its literals: a cube whose summary has a bit
  // that another's lacks cannot be within it, which settles most subsumption tests at once.
  struct kept_cube {
    cube states;
    std::uint64_t summary;
  };
  static kept_cube kept(const cube& states);

  std::vector<std::vector<kept_cube>> lemmas;  // by level; entry 0 unused
  std::vector<kept_cube> invariant_lemmas;     // hold in every frame
  std::vector<long> activity;  // by latch: lemmas that held it
  // Proof obligations, lowest level first, later ones first among equal levels: states that
  // lead to a target and are not yet blocked at their level. Kept from frame to frame, and
  // by target across a stop, until the target is decided. An entry carries its
  // obligation's level, so that the heap's comparisons read no obligation.
  struct queued {
    int level;
    long order;
    std::shared_ptr<obligation> what;
    bool operator<(const queued& other) const {  // true: comes after `other`
      return level != other.level ? level > other.level : order < other.order;
    }
  };
  using obligation_queue = std::priority_queue<queued>;
  std::map<aig_lit, obligation_queue> pending_of;
  obligation_queue* pending = nullptr;  // those of the target being worked on
  long obligation_order = 0;
  ic3_stats counters;
};

// Checks, with a fresh solver, that the clauses of `invariant` hold in every initial state,
// are kept by every transition that counts and exclude every `target` transition. Returns
// an empty string when they do, otherwise what fails ("stopped" when stopped).
std::string check_invariant(const circuit_aig& circuit, const std::vector<cube>& invariant,
                            aig_lit target, const run_control& control);

}  // namespace sat
