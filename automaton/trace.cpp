// Replay of a witness run through the concrete next-state evaluation.
#include "automaton/trace.h"

#include <vector>

#include "automaton/b_automaton.h"

namespace {

// One concrete step: fills `next` (latch order) and `outputs` from `state` and
// `inputs`. Signals the evaluation cannot fix come back as literal_free.
void evaluate_step(b_automaton& a, const std::vector<long>& free_indices, const trace_step& step,
                   const trace_values& state, trace_values& next, trace_values& outputs) {
  const int n = a.nb_state_vars();
  const int p = a.nb_inputs();
  const int q = a.nb_outputs();
  const long total = a.manager_associe()->variables_number;
  std::vector<int> in(static_cast<std::size_t>(total), literal_free);
  std::vector<int> out(static_cast<std::size_t>(total), literal_free);
  for (int k = 0; k < n; ++k) in[k] = state[k];
  for (int k = 0; k < p; ++k) in[2 * n + k] = step.inputs[k];
  for (std::size_t j = 0; j < step.free.size() && j < free_indices.size(); ++j)
    in[static_cast<std::size_t>(free_indices[j])] = step.free[j];
  // A failed evaluation still leaves every value it could compute in `out`;
  // only the copy of the next state into the state slots is skipped, so the
  // next state is read from the next-state slots either way.
  a.evaluation_etat_suivant(in.data(), 0, out.data());
  next.assign(static_cast<std::size_t>(n), literal_free);
  for (int k = 0; k < n; ++k) next[k] = static_cast<std::int8_t>(out[n + k]);
  outputs.assign(static_cast<std::size_t>(q), literal_free);
  const Bddexpressionwood* wood = a.wood_associee();
  for (int k = 0; k < q; ++k) {
    const long v = 2L * n + p + k;
    // An output without a table has no value, even when its readers see a free value.
    if (wood->equation(v) != nullptr) outputs[k] = static_cast<std::int8_t>(out[v]);
  }
}

trace_values initial_state(const b_automaton& a) {
  trace_values s;
  s.assign(static_cast<std::size_t>(a.nb_state_vars()), 0);
  for (int k = 0; k < a.nb_state_vars(); ++k) s[k] = a.initial_values[k] == 1 ? 1 : 0;
  return s;
}

}  // namespace

std::vector<long> free_signal_indices(const b_automaton& a) {
  const long n = a.nb_state_vars();
  const long first_input = 2 * n, end_inputs = 2 * n + a.nb_inputs();
  const long total = a.manager_associe()->variables_number;
  const Bddexpressionwood* wood = a.wood_associee();
  std::vector<long> indices;
  for (long v = n; v < total; ++v) {
    if (v >= first_input && v < end_inputs) continue;
    if (wood->equation(v) != nullptr) continue;
    indices.push_back(v);
  }
  return indices;
}

void complete_trace(b_automaton& automaton, circuit_trace& trace) {
  trace_values state = initial_state(automaton);
  trace_values next;
  const std::vector<long> free_indices = free_signal_indices(automaton);
  for (trace_step& step : trace.steps) {
    step.state = state;
    evaluate_step(automaton, free_indices, step, step.state, next, step.outputs);
    state = next;
  }
}

std::string replay_trace(b_automaton& automaton, const circuit_trace& trace) {
  const std::size_t p = static_cast<std::size_t>(automaton.nb_inputs());
  trace_values state = initial_state(automaton);
  trace_values next, outputs;
  const std::vector<long> free_indices = free_signal_indices(automaton);
  for (std::size_t i = 0; i < trace.steps.size(); ++i) {
    const trace_step& step = trace.steps[i];
    const std::string where = "step " + std::to_string(i + 1) + ": ";
    if (step.inputs.size() != p) return where + "wrong number of inputs";
    for (std::int8_t v : step.inputs)
      if (v != 0 && v != 1) return where + "an input without a value";
    if (!step.free.empty() && step.free.size() != free_indices.size())
      return where + "wrong number of free signals";
    for (std::int8_t v : step.free)
      if (v != 0 && v != 1) return where + "a free signal without a value";
    if (step.state != state) return where + "the state differs from the one reached";
    evaluate_step(automaton, free_indices, step, state, next, outputs);
    if (step.outputs != outputs) return where + "the outputs differ from the evaluated ones";
    state = next;
  }
  return {};
}
