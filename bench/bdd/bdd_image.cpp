// Breadth-first reachability on this engine: relational product of the
// frontier with the transition relation, then renaming next to current state.
#include <algorithm>
#include <memory>
#include <vector>

#include "bdd/bdd.h"
#include "bdd_workloads.h"

namespace {

bdd gate_function(bddpp_manager& m, const image_gate& g, const std::vector<bdd>& signal) {
  bdd cover = m.Bdd_zero();
  for (int r = 0; r < g.row_count; ++r) {
    bdd row = m.Bdd_one();
    for (int k = 0; k < g.input_count; ++k) {
      const char c = g.rows[r * g.input_count + k];
      if (c == '1') row = m.Bdd_and(row, signal[g.inputs[k]]);
      if (c == '0') row = m.Bdd_and(row, m.Bdd_not(signal[g.inputs[k]]));
    }
    cover = m.Bdd_or(cover, row);
  }
  return g.value ? cover : m.Bdd_not(cover);
}

}  // namespace

// Variable order: the inputs, then each latch's current and next state side by side.
quorvane_run quorvane_image_reach(const image_circuit* c) {
  auto m = std::make_unique<bddpp_manager>();
  std::vector<bdd> signal(c->signal_count);
  bdd quantified = m->Bdd_one();
  for (int k = 0; k < c->input_count; ++k) {
    signal[c->inputs[k]] = m->New_var_last("i" + std::to_string(k));
    quantified = m->Bdd_and(quantified, signal[c->inputs[k]]);
  }
  std::vector<bdd> next(c->latch_count);
  std::vector<long> next_to_current;
  bdd current_cube = m->Bdd_one();
  bdd reached = m->Bdd_one();
  for (int l = 0; l < c->latch_count; ++l) {
    const bdd q = m->New_var_last("q" + std::to_string(l));
    next[l] = m->New_var_last("n" + std::to_string(l));
    signal[c->latch_current[l]] = q;
    current_cube = m->Bdd_and(current_cube, q);
    reached = m->Bdd_and(reached, c->latch_init[l] ? q : m->Bdd_not(q));
    next_to_current.resize(m->Variables_number(), -1);
    next_to_current[m->Bdd_if_id(next[l])] = m->Bdd_if_id(q);
  }
  quantified = m->Bdd_and(quantified, current_cube);
  for (int g = 0; g < c->gate_count; ++g)
    signal[c->gates[g].output] = gate_function(*m, c->gates[g], signal);
  bdd relation = m->Bdd_one();
  for (int l = 0; l < c->latch_count; ++l)
    relation = m->Bdd_and(relation, m->Bdd_xnor(next[l], signal[c->latch_next[l]]));
  signal.clear();
  // Collections when the map has doubled since the last one, as the peer
  // collects when its node table fills rather than after every step.
  constexpr std::size_t first_collection = 1u << 16;
  std::size_t collect_at = first_collection;
  bdd frontier = reached;
  for (;;) {
    const bdd image = m->Bdd_permute(m->Bdd_and_exist(relation, frontier, quantified), next_to_current);
    frontier = m->Bdd_and(image, m->Bdd_not(reached));
    if (m->Bdd_is_zero_tautologic(frontier)) break;
    reached = m->Bdd_or(reached, frontier);
    if (m->Node_count() >= collect_at) {
      m->Bdd_gc();
      collect_at = std::max(first_collection, 2 * m->Node_count());
    }
  }
  quorvane_run run;
  run.result = m->Bdd_sat_count(reached, current_cube).to_double();
  run.live_nodes = m->Engine_stats().live_nodes;
  return run;
}
