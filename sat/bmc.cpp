#include "sat/bmc.h"

#include <algorithm>

namespace sat {

bmc::bmc(const circuit_aig& circuit, const run_control& control)
    : c(circuit), terminator(control), solver(std::make_unique<CaDiCaL::Solver>()) {
  solver->connect_terminator(&terminator);
  solver->add(-1), solver->add(0);
}

void bmc::unroll_to(int depth) {
  const aig& g = c.graph;
  while (static_cast<int>(frames.size()) <= depth) {
    const std::size_t f = frames.size();
    std::vector<int> lit(g.node_count(), 0);
    lit[0] = 1;
    // Latches read the initial value at clock 0 and the previous clock's next state after.
    for (std::size_t k = 0; k < c.latch.size(); ++k)
      lit[aig_node(c.latch[k])] = f > 0         ? lit_at(static_cast<int>(f - 1), c.next[k])
                                  : c.any_start[k] ? 0  // a variable of its own, made below
                                  : c.init[k]     ? -1
                                                  : 1;
    for (std::uint32_t n = 1; n < g.node_count(); ++n) {
      if (lit[n] != 0) continue;
      lit[n] = ++variables;
      if (g.is_and(n)) {
        auto in = [&](aig_lit a) { return aig_negated(a) ? -lit[aig_node(a)] : lit[aig_node(a)]; };
        add_and_clauses(*solver, lit[n], in(g.fanin0(n)), in(g.fanin1(n)));
      }
    }
    frames.push_back(std::move(lit));
    // Only transitions that keep every constraint at 1 count.
    for (aig_lit a : c.constraints) solver->add(lit_at(static_cast<int>(f), a)), solver->add(0);
    for (const auto& [states, level] : lemma_levels)
      if (level >= static_cast<int>(f)) add_lemma_at(states, static_cast<int>(f));
  }
}

void bmc::add_lemma_at(const cube& states, int depth) {
  for (int l : states) {
    const aig_lit latch = c.latch[static_cast<std::size_t>((l < 0 ? -l : l) - 1)];
    solver->add(l > 0 ? -lit_at(depth, latch) : lit_at(depth, latch));
  }
  solver->add(0);
}

void bmc::strengthen(const std::vector<lemma>& known) {
  retire_selector();
  for (const lemma& l : known) {
    auto [slot, fresh] = lemma_levels.try_emplace(l.states, -1);
    const int before = fresh ? -1 : slot->second;
    if (l.level <= before) continue;
    slot->second = l.level;
    const int last = std::min(l.level, unrolled() - 1);
    for (int d = before + 1; d <= last; ++d) add_lemma_at(l.states, d);
  }
}

search_outcome bmc::reaches_at(aig_lit target, int depth, int conflict_limit) {
  retire_selector();
  unroll_to(depth);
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
  const int selector = ++variables;
  solver->add(-selector);
  for (aig_lit t : targets) solver->add(lit_at(depth, t));
  solver->add(0);
  solver->assume(selector);
  const int status = solver->solve();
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

bool bmc::hit(aig_lit target, int depth) const {
  const int l = lit_at(depth, target);
  return solver->val(l) > 0;  // positive exactly when the literal is true
}

run_values bmc::run(int depth) const {
  run_values run;
  auto value = [&](int f, aig_lit a) -> std::int8_t {
    const int l = lit_at(f, a);
    return solver->val(l) > 0 ? 1 : 0;  // positive exactly when the literal is true
  };
  for (int f = 0; f <= depth; ++f) {
    step_values step;
    for (aig_lit a : c.inputs) step.inputs.push_back(value(f, a));
    for (aig_lit a : c.free) step.free.push_back(value(f, a));
    for (aig_lit a : c.latch) step.state.push_back(value(f, a));
    run.push_back(std::move(step));
  }
  return run;
}

}  // namespace sat
