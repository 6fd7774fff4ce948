#include "check/path_witness.h"

#include <vector>

#include "automaton/b_automaton.h"
#include "netlist/sequential_netlist.h"
#include "netlist/trace_replay.h"

circuit_trace path_witness(b_automaton& automaton, const path_step* last) {
  std::vector<const path_step*> steps;
  for (const path_step* s : steps_from_start(last))
    if (s->before != nullptr && s->input.is_bound()) steps.push_back(s);  // a transition
  return path_witness(automaton, steps.size(),
                      [&](std::size_t t) -> const bdd& { return steps[t]->input; });
}

circuit_trace path_witness(b_automaton& automaton, std::size_t depth,
                           const std::function<const bdd&(std::size_t)>& condition) {
  const automaton_netlist of_automaton(automaton);
  const sequential_netlist& netlist = *of_automaton;
  const circuit_layout& layout = netlist.layout();
  bddpp_manager* m = automaton.manager_associe();
  const std::size_t inputs = static_cast<std::size_t>(layout.inputs());
  const std::vector<long>& free_indices = netlist.free_signals();
  // One assignment inside each transition's condition; a step reads its own and the next
  // one's, so two are kept at a time however long the run.
  const std::size_t variables = static_cast<std::size_t>(m->Variables_number());
  auto choose = [&](std::size_t t, std::vector<int>& values) {
    values.assign(variables, literal_free);
    const bdd& c = condition(t);
    m->Bdd_OneSat(c, values.data());
  };
  std::vector<int> values, next_values;
  if (depth > 0) choose(0, values);
  circuit_trace trace;
  trace.steps.resize(depth);
  // The first condition fixes the value chosen for a latch that may start either way (0
  // when it leaves the latch open: then either value takes the same transitions).
  if (depth > 0 && netlist.has_any_start()) {
    trace.steps[0].state.assign(static_cast<std::size_t>(layout.latches()), 0);
    for (long k = 0; k < layout.latches(); ++k)
      if (values[static_cast<std::size_t>(layout.latch_var(k))] == 1) trace.steps[0].state[k] = 1;
  }
  for (std::size_t t = 0; t < depth; ++t) {
    const bool has_next = t + 1 < depth;
    if (has_next) choose(t + 1, next_values);
    trace_step& step = trace.steps[t];
    step.inputs.assign(inputs, 0);
    for (std::size_t k = 0; k < inputs; ++k) {
      if (values[static_cast<std::size_t>(layout.input_var(static_cast<long>(k)))] == 1)
        step.inputs[k] = 1;
    }
    // A free signal the condition reads is fixed like an input; one it leaves
    // open is 0. A latch whose input no table defines may hold either value
    // next: its free input takes the value that the next condition asks of it.
    step.free.assign(free_indices.size(), 0);
    for (std::size_t j = 0; j < free_indices.size(); ++j) {
      const long v = free_indices[j];
      int value = values[static_cast<std::size_t>(v)];
      if (layout.is_next_state(v) && has_next) {
        const int next = next_values[static_cast<std::size_t>(layout.latch_var(layout.place_in_group(v)))];
        if (next == 0 || next == 1) value = next;
      }
      if (value == 1) step.free[j] = 1;
    }
    values.swap(next_values);
  }
  complete_trace(netlist, trace);
  return trace;
}
