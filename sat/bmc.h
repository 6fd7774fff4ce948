// Bounded model checking by incremental unrolling: one solver holds the
// circuit copied once per clock from the initial state, and a question about
// clock d is asked under an assumption, so every clause learned stays useful
// for the next depth and for the next question. Each clock holds only the logic
// that the questions asked so far read (copied on first use, back through the
// clocks before it), so a target that reads a few latches costs little.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <cadical.hpp>

#include "automaton/property.h"
#include "sat/circuit_aig.h"
#include "sat/cnf.h"
#include "sat/cube.h"
#include "sat/step_values.h"

namespace sat {

enum class search_outcome { found, none, stopped };

class bmc {
 public:
  bmc(const circuit_aig& circuit, const run_control& control);

  // Is there a run whose clock `depth` (0 for the initial state) is a
  // `target` transition? When found, run() gives the inputs of clocks 0..depth.
  // A conflict_limit >= 0 ends the search with `stopped` after that many conflicts.
  search_outcome reaches_at(aig_lit target, int depth, int conflict_limit = -1);
  run_values run(int depth) const;
  // Is there a run whose clock `depth` is a transition of any of `targets`?
  // When found, run() gives it and hit() tells which targets it reaches.
  search_outcome reaches_any_at(const std::vector<aig_lit>& targets, int depth);
  bool hit(aig_lit target, int depth) const;

  int unrolled() const { return static_cast<int>(frames.size()); }

  // Adds clauses known to hold within their level to every clock they cover,
  // now and as the unrolling grows: they cut no run from the initial state and
  // make the questions about deep clocks much easier.
  void strengthen(const std::vector<lemma>& known);

 private:
  void unroll_to(int depth);
  void add_lemma_at(const cube& states, int depth);
  void retire_selector();
  // The solver literal of `a` at clock `depth`, its logic copied first where missing.
  int lit_at(int depth, aig_lit a);
  void make(int depth, std::uint32_t node);
  // Value of `a` at clock `depth` in the last model; 0 for logic never copied (no clause
  // reads it, so any value fits the model).
  std::int8_t value_at(int depth, aig_lit a) const;

  const circuit_aig& c;
  run_terminator terminator;
  std::unique_ptr<CaDiCaL::Solver> solver;
  int variables = 1;                      // variable 1 is the constant false
  std::vector<std::vector<int>> frames;   // per clock: solver literal of each AIG node, 0: none yet
  std::vector<int> latch_of_node;         // latch index of each AIG node, -1 for others
  std::map<cube, int> lemma_levels;       // every lemma given, with its level
  int retired_later = 0;                  // selector of the last disjunction, still on
};

}  // namespace sat
