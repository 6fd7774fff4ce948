#include "symbolic/shortest_run.h"

namespace symbolic_detail {

namespace {

std::int8_t value_in(bddpp_manager& m, const bdd& minterm, const bdd& var) {
  return m.Bdd_imply(minterm, var) ? 1 : 0;
}

}  // namespace

circuit_trace shortest_run(traversal_model& model, const std::vector<bdd>& rings, const bdd& target,
                           std::size_t last) {
  bddpp_manager& m = model.manager();
  bdd_adapter& ops = model.ops();
  const bdd vars = m.Bdd_and(model.current_cube(), model.input_cube());
  circuit_trace trace;
  trace.steps.resize(last + 1);

  // Walk back from the target: each step picks one transition of the ring before
  // that leads into the state chosen after it.
  bdd wanted = m.Bdd_and(rings[last], target);
  for (std::size_t step = last + 1; step-- > 0;) {
    const bdd minterm = ops.sat_one(wanted, vars);
    trace_step& s = trace.steps[step];
    s.inputs.clear();
    for (int k = 0; k < model.inputs(); ++k)
      s.inputs.push_back(value_in(m, minterm, model.input_var(k)));
    for (int k = 0; k < model.free_count(); ++k)
      s.free.push_back(value_in(m, minterm, model.free_var(k)));
    if (step == 0) {
      // The state the run starts in: it shows the value chosen for a latch that may start
      // either way.
      for (int k = 0; k < model.latches(); ++k)
        s.state.push_back(value_in(m, minterm, model.current_var(k)));
      break;
    }
    wanted = m.Bdd_and(rings[step - 1], model.constraint());
    for (int k = 0; k < model.latches(); ++k) {
      const bdd& f = model.next_function(k);
      wanted = m.Bdd_and(wanted, value_in(m, minterm, model.current_var(k)) ? f : m.Bdd_not(f));
    }
  }
  return trace;
}

}  // namespace symbolic_detail
