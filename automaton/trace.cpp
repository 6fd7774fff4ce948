// Replay of a witness run through the concrete next-state evaluation.
#include "automaton/trace.h"

#include <vector>

#include "automaton/b_automaton.h"

namespace {

// One concrete step: fills `next` (latch order) and `outputs` from `state` and
// `inputs`. Signals the evaluation cannot fix come back as trace_free.
void evaluate_step(b_automaton& a, const std::vector<std::int8_t>& state,
                   const std::vector<std::int8_t>& inputs, std::vector<std::int8_t>& next,
                   std::vector<std::int8_t>& outputs) {
  const int n = a.nb_state_vars();
  const int p = a.nb_inputs();
  const int q = a.nb_outputs();
  const long total = a.manager_associe()->variables_number;
  std::vector<int> in(static_cast<std::size_t>(total), trace_free);
  std::vector<int> out(static_cast<std::size_t>(total), trace_free);
  for (int k = 0; k < n; ++k) in[k] = state[k];
  for (int k = 0; k < p; ++k) in[2 * n + k] = inputs[k];
  // A failed evaluation still leaves every value it could compute in `out`;
  // only the copy of the next state into the state slots is skipped, so the
  // next state is read from the next-state slots either way.
  a.evaluation_etat_suivant(in.data(), 0, out.data());
  next.assign(static_cast<std::size_t>(n), trace_free);
  for (int k = 0; k < n; ++k) next[k] = static_cast<std::int8_t>(out[n + k]);
  outputs.assign(static_cast<std::size_t>(q), trace_free);
  for (int k = 0; k < q; ++k) outputs[k] = static_cast<std::int8_t>(out[2 * n + p + k]);
}

std::vector<std::int8_t> initial_state(const b_automaton& a) {
  std::vector<std::int8_t> s(static_cast<std::size_t>(a.nb_state_vars()));
  for (int k = 0; k < a.nb_state_vars(); ++k) s[k] = a.initial_values[k] == 1 ? 1 : 0;
  return s;
}

}  // namespace

void complete_trace(b_automaton& automaton, circuit_trace& trace) {
  std::vector<std::int8_t> state = initial_state(automaton);
  std::vector<std::int8_t> next;
  for (trace_step& step : trace.steps) {
    step.state = state;
    evaluate_step(automaton, step.state, step.inputs, next, step.outputs);
    state = next;
  }
}

std::string replay_trace(b_automaton& automaton, const circuit_trace& trace) {
  const std::size_t p = static_cast<std::size_t>(automaton.nb_inputs());
  std::vector<std::int8_t> state = initial_state(automaton);
  std::vector<std::int8_t> next, outputs;
  for (std::size_t i = 0; i < trace.steps.size(); ++i) {
    const trace_step& step = trace.steps[i];
    const std::string where = "step " + std::to_string(i + 1) + ": ";
    if (step.inputs.size() != p) return where + "wrong number of inputs";
    for (std::int8_t v : step.inputs)
      if (v != 0 && v != 1) return where + "an input without a value";
    if (step.state != state) return where + "the state differs from the one reached";
    evaluate_step(automaton, state, step.inputs, next, outputs);
    if (step.outputs != outputs) return where + "the outputs differ from the evaluated ones";
    state = next;
  }
  return {};
}
