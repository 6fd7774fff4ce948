#include "check/path_witness.h"

#include <vector>

#include "automaton/b_automaton.h"

circuit_trace path_witness(b_automaton& automaton, const path_step* last) {
  bddpp_manager* m = automaton.manager_associe();
  const long n = automaton.nb_state_vars();
  const std::size_t first_input = 2 * static_cast<std::size_t>(n);
  const std::size_t inputs = static_cast<std::size_t>(automaton.nb_inputs());
  const std::vector<long> free_indices = free_signal_indices(automaton);
  // One assignment inside each transition's condition.
  std::vector<std::vector<int>> chosen;
  for (const path_step* s : steps_from_start(last)) {
    if (s->before == nullptr || s->input.node == nullptr) continue;  // no transition into it
    std::vector<int> values(static_cast<std::size_t>(m->variables_number), trace_free);
    m->Bdd_OneSat(s->input.node, s->input.link_type, values.data());
    chosen.push_back(std::move(values));
  }
  circuit_trace trace;
  for (std::size_t t = 0; t < chosen.size(); ++t) {
    const std::vector<int>& values = chosen[t];
    trace_step step;
    step.inputs.assign(inputs, 0);
    for (std::size_t k = 0; k < inputs; ++k) {
      if (values[first_input + k] == 1) step.inputs[k] = 1;
    }
    // A free signal the condition reads is fixed like an input; one it leaves
    // open is 0. A latch whose input no table defines may hold either value
    // next: its free input takes the value that the next condition asks of it.
    step.free.assign(free_indices.size(), 0);
    for (std::size_t j = 0; j < free_indices.size(); ++j) {
      const long v = free_indices[j];
      int value = values[static_cast<std::size_t>(v)];
      if (v >= n && v < 2 * n && t + 1 < chosen.size()) {
        const int next = chosen[t + 1][static_cast<std::size_t>(v - n)];
        if (next == 0 || next == 1) value = next;
      }
      if (value == 1) step.free[j] = 1;
    }
    trace.steps.push_back(std::move(step));
  }
  complete_trace(automaton, trace);
  return trace;
}
