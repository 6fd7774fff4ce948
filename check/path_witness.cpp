#include "check/path_witness.h"

#include <vector>

#include "automaton/b_automaton.h"

circuit_trace path_witness(b_automaton& automaton, const path_step* last) {
  bddpp_manager* m = automaton.manager_associe();
  const std::size_t first_input = 2 * static_cast<std::size_t>(automaton.nb_state_vars());
  const std::size_t inputs = static_cast<std::size_t>(automaton.nb_inputs());
  circuit_trace trace;
  const std::vector<const path_step*> steps = steps_from_start(last);
  for (std::size_t k = 1; k < steps.size(); ++k) {
    const bdd& condition = steps[k]->input;
    if (condition.node == nullptr) continue;  // a state added without a transition
    std::vector<int> values(static_cast<std::size_t>(m->variables_number), trace_free);
    m->Bdd_OneSat(condition.node, condition.link_type, values.data());
    trace_step step;
    step.inputs.assign(inputs, 0);
    for (std::size_t k = 0; k < inputs; ++k) {
      if (values[first_input + k] == 1) step.inputs[k] = 1;
    }
    trace.steps.push_back(std::move(step));
  }
  complete_trace(automaton, trace);
  return trace;
}
