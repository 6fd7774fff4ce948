// Replay of a witness run through the concrete next-state evaluation.
#include "automaton/trace.h"

#include <list>
#include <vector>

#include "automaton/b_automaton.h"

namespace {

// The concrete steps of one run: the equations' order and the value tables are made once
// for the whole run, whose steps can be as many as the circuit has states.
class run_stepper {
 public:
  explicit run_stepper(b_automaton& a)
      : a_(a),
        free_indices_(free_signal_indices(a)),
        total_(a.manager_associe()->variables_number) {
    const std::list<long> order = a.wood_associee()->earliest_sort();
    order_.assign(order.begin(), order.end());
  }

  // One step: fills `next` (latch order) and `outputs` from `state` and the step's inputs.
  // Signals the evaluation cannot fix come back as literal_free.
  void step(const trace_step& step, const trace_values& state, trace_values& next,
            trace_values& outputs) {
    const int n = a_.nb_state_vars();
    const int p = a_.nb_inputs();
    const int q = a_.nb_outputs();
    in_.assign(static_cast<std::size_t>(total_), literal_free);
    out_.assign(static_cast<std::size_t>(total_), literal_free);
    for (int k = 0; k < n; ++k) in_[k] = state[k];
    for (int k = 0; k < p; ++k) in_[2 * n + k] = step.inputs[k];
    for (std::size_t j = 0; j < step.free.size() && j < free_indices_.size(); ++j)
      in_[static_cast<std::size_t>(free_indices_[j])] = step.free[j];
    // A failed evaluation still leaves every value it could compute in `out`;
    // only the copy of the next state into the state slots is skipped, so the
    // next state is read from the next-state slots either way.
    a_.evaluation_etat_suivant(order_, in_.data(), 0, out_.data());
    next.assign(static_cast<std::size_t>(n), literal_free);
    for (int k = 0; k < n; ++k) next[k] = static_cast<std::int8_t>(out_[n + k]);
    outputs.assign(static_cast<std::size_t>(q), literal_free);
    const Bddexpressionwood* wood = a_.wood_associee();
    for (int k = 0; k < q; ++k) {
      const long v = 2L * n + p + k;
      // An output without a table has no value, even when its readers see a free value.
      if (wood->equation(v) != nullptr) outputs[k] = static_cast<std::int8_t>(out_[v]);
    }
  }
  const std::vector<long>& free_indices() const { return free_indices_; }

 private:
  b_automaton& a_;
  std::vector<long> free_indices_;
  long total_;
  std::vector<long> order_;
  std::vector<int> in_, out_;
};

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
  run_stepper stepper(automaton);
  for (trace_step& step : trace.steps) {
    step.state = state;
    stepper.step(step, step.state, next, step.outputs);
    state = next;
  }
}

std::string replay_trace(b_automaton& automaton, const circuit_trace& trace) {
  const std::size_t p = static_cast<std::size_t>(automaton.nb_inputs());
  trace_values state = initial_state(automaton);
  trace_values next, outputs;
  run_stepper stepper(automaton);
  const std::vector<long>& free_indices = stepper.free_indices();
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
    stepper.step(step, state, next, outputs);
    if (step.outputs != outputs) return where + "the outputs differ from the evaluated ones";
    state = next;
  }
  return {};
}
