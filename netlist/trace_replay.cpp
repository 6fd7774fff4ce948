#include "netlist/trace_replay.h"

#include <vector>

#include "netlist/sequential_netlist.h"

namespace {

// The concrete steps of one run: the value table is made once for the whole run, whose steps
// can be as many as the circuit has states.
class run_stepper {
 public:
  explicit run_stepper(const sequential_netlist& netlist) : netlist_(netlist) {}

  // One step: fills `next` (latch order) and `outputs` from `state` and the step's inputs.
  // Signals the evaluation cannot fix come back as literal_free.
  // Returns the first constraint signal that is not 1 in the step, or -1 when all hold.
  long step(const trace_step& step, const trace_values& state, trace_values& next,
            trace_values& outputs) {
    const circuit_layout& layout = netlist_.layout();
    const std::vector<long>& free = netlist_.free_signals();
    values_.assign(static_cast<std::size_t>(netlist_.variables()), literal_free);
    for (long k = 0; k < layout.latches(); ++k) values_[layout.latch_var(k)] = state[k];
    for (long k = 0; k < layout.inputs(); ++k) values_[layout.input_var(k)] = step.inputs[k];
    for (std::size_t j = 0; j < step.free.size() && j < free.size(); ++j)
      values_[static_cast<std::size_t>(free[j])] = step.free[j];
    netlist_.evaluate(values_.data());
    next.assign(static_cast<std::size_t>(layout.latches()), literal_free);
    for (long k = 0; k < layout.latches(); ++k)
      next[k] = static_cast<std::int8_t>(values_[layout.next_var(k)]);
    outputs.assign(static_cast<std::size_t>(layout.outputs()), literal_free);
    // An output without a table has no value, even when its readers see a free value.
    for (long k = 0; k < layout.outputs(); ++k)
      if (netlist_.output_has_value(k))
        outputs[k] = static_cast<std::int8_t>(values_[layout.output_var(k)]);
    for (long c : netlist_.constraints())
      if (values_[static_cast<std::size_t>(c)] != 1) return c;
    return -1;
  }

 private:
  const sequential_netlist& netlist_;
  std::vector<int> values_;
};

// The state a run starts in: each latch's initial value; a latch that may start with either
// value takes the one the run's first state gives it (0 when the run gives none).
trace_values initial_state(const sequential_netlist& netlist, const circuit_trace& trace) {
  trace_values s;
  s.assign(static_cast<std::size_t>(netlist.latch_count()), 0);
  const trace_values* chosen = trace.steps.empty() ? nullptr : &trace.steps.front().state;
  for (long k = 0; k < netlist.latch_count(); ++k) {
    if (netlist.start(k) != sequential_netlist::latch_start::any)
      s[k] = netlist.initial_value(k) ? 1 : 0;
    else if (chosen != nullptr && static_cast<long>(chosen->size()) == netlist.latch_count())
      s[k] = (*chosen)[k] == 1 ? 1 : 0;
  }
  return s;
}

}  // namespace

void complete_trace(const sequential_netlist& netlist, circuit_trace& trace) {
  trace_values state = initial_state(netlist, trace);
  trace_values next;
  run_stepper stepper(netlist);
  for (trace_step& step : trace.steps) {
    step.state = state;
    stepper.step(step, step.state, next, step.outputs);
    state = next;
  }
}

std::string replay_trace(const sequential_netlist& netlist, const circuit_trace& trace) {
  const std::size_t p = static_cast<std::size_t>(netlist.input_count());
  const std::size_t free = netlist.free_signals().size();
  trace_values state = initial_state(netlist, trace);
  trace_values next, outputs;
  run_stepper stepper(netlist);
  for (std::size_t i = 0; i < trace.steps.size(); ++i) {
    const trace_step& step = trace.steps[i];
    const std::string where = "step " + std::to_string(i + 1) + ": ";
    if (step.inputs.size() != p) return where + "wrong number of inputs";
    for (std::int8_t v : step.inputs)
      if (v != 0 && v != 1) return where + "an input without a value";
    if (!step.free.empty() && step.free.size() != free)
      return where + "wrong number of free signals";
    for (std::int8_t v : step.free)
      if (v != 0 && v != 1) return where + "a free signal without a value";
    if (step.state != state) return where + "the state differs from the one reached";
    const long broken = stepper.step(step, state, next, outputs);
    if (step.outputs != outputs) return where + "the outputs differ from the evaluated ones";
    if (broken >= 0) return where + "the constraint " + netlist.name(broken) + " does not hold";
    state = next;
  }
  return {};
}
