/*
 * Answers whether a target can be true at a given clock by growing one CaDiCaL instance. A
 * question first retires the previous disjunction, then unrolls to the clock, which adds
 * constraints and stored lemmas there, and only then solves. The table of literals per clock is
 * shared by all of this: lit_at fills it on demand through make, while value_at, hit and run only
 * read it together with the last model. Those readers therefore belong directly after a question
 * that returned found, before anything adds clauses.
 */
#include "sat/bmc.h"

#include <algorithm>

namespace sat {

bmc::bmc(const circuit_aig& circuit, const run_control& control)
    : c(circuit), terminator(control), solver(std::make_unique<CaDiCaL::Solver>()) {
  settle_for_many_questions(*solver);
  solver->connect_terminator(&terminator);
  // The unit clause fixes variable 1 to false, so literal 1 means false and -1 means true wherever
  // constants appear below.
  solver->add(-1), solver->add(0);
  latch_of_node.assign(c.graph.node_count(), -1);
  for (std::size_t k = 0; k < c.latch.size(); ++k)
    latch_of_node[aig_node(c.latch[k])] = static_cast<int>(k);
}

int bmc::lit_at(int depth, aig_lit a) {
  int l = frames[static_cast<std::size_t>(depth)][aig_node(a)];
  if (l == 0) {
    make(depth, aig_node(a));
    l = frames[static_cast<std::size_t>(depth)][aig_node(a)];
  }
  return aig_negated(a) ? -l : l;
}

std::int8_t bmc::value_at(int depth, aig_lit a) const {
  const int v = frames[static_cast<std::size_t>(depth)][aig_node(a)];
  if (v == 0) return 0;
  return (solver->val(v) > 0) != aig_negated(a) ? 1 : 0;
}

// Copies the logic of `node` at clock `depth`: an AND after its fanins, a latch as the
// previous clock's next-state function (its start at clock 0). The walk keeps its own stack:
// a chain of latches through the clocks can be far deeper than the call stack.
void bmc::make(int depth, std::uint32_t node) {
  const aig& g = c.graph;
  std::vector<std::pair<int, std::uint32_t>> stack{{depth, node}};
  auto known = [&](int f, aig_lit a) { return frames[static_cast<std::size_t>(f)][aig_node(a)]; };
  while (!stack.empty()) {
    // The pair is copied, not referenced, because the emplace_back calls below may reallocate the
    // stack.
    const auto [f, n] = stack.back();
    std::vector<int>& lit = frames[static_cast<std::size_t>(f)];
    if (lit[n] != 0) {
      stack.pop_back();
      continue;
    }
    const int k = latch_of_node[n];
    if (k >= 0) {
      if (f == 0) {
        // A latch with a fixed start needs no variable: initial value 1 becomes -1 (true), 0
        // becomes 1 (false).
        lit[n] = c.any_start[static_cast<std::size_t>(k)] ? ++variables
                 : c.init[static_cast<std::size_t>(k)]    ? -1
                                                          : 1;
      } else {
        const aig_lit next = c.next[static_cast<std::size_t>(k)];
        const int before = known(f - 1, next);
        if (before == 0) {
          // The current entry stays on the stack and is looked at again once the clock before has
          // its literal.
          stack.emplace_back(f - 1, aig_node(next));
          continue;
        }
        // A latch only renames the earlier literal, with no variable or clause of its own: if the
        // next-state node has literal 7 and is read negated, the latch gets -7.
        lit[n] = aig_negated(next) ? -before : before;
      }
    } else if (g.is_and(n)) {
      const aig_lit a = g.fanin0(n), b = g.fanin1(n);
      if (known(f, a) == 0) {
        stack.emplace_back(f, aig_node(a));
        continue;
      }
      if (known(f, b) == 0) {
        stack.emplace_back(f, aig_node(b));
        continue;
      }
      auto in = [&](aig_lit x) { return aig_negated(x) ? -lit[aig_node(x)] : lit[aig_node(x)]; };
      lit[n] = ++variables;
      add_and_clauses(*solver, lit[n], in(a), in(b));
    } else {
      lit[n] = ++variables;  // an input or a free signal
    }
    stack.pop_back();
  }
}

void bmc::unroll_to(int depth) {
  const aig& g = c.graph;
  while (static_cast<int>(frames.size()) <= depth) {
    const std::size_t f = frames.size();
    frames.emplace_back(g.node_count(), 0);
    // Node 0 is the constant, so it must have its literal before the constraints below are copied.
    frames.back()[0] = 1;
    // Only transitions that keep every constraint at 1 count.
    for (aig_lit a : c.constraints) solver->add(lit_at(static_cast<int>(f), a)), solver->add(0);
    for (const auto& [states, level] : lemma_levels)
      if (level >= static_cast<int>(f)) add_lemma_at(states, static_cast<int>(f));
    terminator.bounds().note(&run_progress::frame, static_cast<long>(f));
  }
}

void bmc::add_lemma_at(const cube& states, int depth) {
  // Every literal is made before the clause starts: making one adds clauses of its own.
  std::vector<int> clause;
  for (int l : states) {
    // Cube literals count latches from 1: -3 speaks of latch 2 at value 0, and contributes that
    // latch's positive literal to the clause.
    const aig_lit latch = c.latch[static_cast<std::size_t>((l < 0 ? -l : l) - 1)];
    clause.push_back(l > 0 ? -lit_at(depth, latch) : lit_at(depth, latch));
  }
  for (int x : clause) solver->add(x);
  solver->add(0);
}

void bmc::strengthen(const std::vector<lemma>& known) {
  retire_selector();
  for (const lemma& l : known) {
    auto [slot, fresh] = lemma_levels.try_emplace(l.states, -1);
    const int before = fresh ? -1 : slot->second;
    if (l.level <= before) continue;
    slot->second = l.level;
    // Clocks not yet unrolled are left to unroll_to. With 3 clocks present, a new lemma of level 5
    // is added at 0, 1 and 2 here, and at 3 to 5 as they appear. Raising it later to level 7
    // starts from clock 6, so no clock gets it twice.
    const int last = std::min(l.level, unrolled() - 1);
    for (int d = before + 1; d <= last; ++d) add_lemma_at(l.states, d);
  }
}

search_outcome bmc::reaches_at(aig_lit target, int depth, int conflict_limit) {
  retire_selector();
  unroll_to(depth);
  // CaDiCaL applies the limit to the next solve call only, so later questions are unbounded again.
  if (conflict_limit >= 0) solver->limit("conflicts", conflict_limit);
  solver->assume(lit_at(depth, target));
  const int status = solver->solve();
  if (status == 10) return search_outcome::found;
  if (status == 20) return search_outcome::none;
  return search_outcome::stopped;
}

search_outcome bmc::reaches_any_at(const std::vector<aig_lit>& targets, int depth) {
  retire_selector();
  unroll_to(depth);
  // The disjunction holds for this question only: a fresh selector switches it
  // on, and a unit retires it afterwards.
  std::vector<int> reached;
  // Literals come first, since making one may add clauses and would break into an open one. With
  // no targets the clause is just the negated selector, and the answer is none.
  for (aig_lit t : targets) reached.push_back(lit_at(depth, t));
  const int selector = ++variables;
  solver->add(-selector);
  for (int x : reached) solver->add(x);
  solver->add(0);
  solver->assume(selector);
  const int status = solver->solve();
  // Adding the unit right here would end the solver's satisfied state, and hit and run could no
  // longer read values.
  retired_later = selector;  // the model stays readable until the next question
  if (status == 10) return search_outcome::found;
  if (status == 20) return search_outcome::none;
  return search_outcome::stopped;
}

void bmc::retire_selector() {
  if (retired_later == 0) return;
  solver->add(-retired_later), solver->add(0);
  retired_later = 0;
}

bool bmc::hit(aig_lit target, int depth) const { return value_at(depth, target) != 0; }

run_values bmc::run(int depth) const {
  run_values run;
  auto value = [&](int f, aig_lit a) { return value_at(f, a); };
  for (int f = 0; f <= depth; ++f) {
    step_values step;
    auto open = [&](aig_lit a) {
      // Marks a signal without a solver literal at this clock, whose reported 0 is an arbitrary
      // choice.
      return frames[static_cast<std::size_t>(f)][aig_node(a)] == 0 ? 1 : 0;
    };
    for (aig_lit a : c.inputs) {
      step.inputs.push_back(value(f, a));
      step.open_inputs.push_back(open(a));
    }
    for (aig_lit a : c.free) {
      step.free.push_back(value(f, a));
      step.open_free.push_back(open(a));
    }
    for (aig_lit a : c.latch) step.state.push_back(value(f, a));
    run.push_back(std::move(step));
  }
  return run;
}

}  // namespace sat
