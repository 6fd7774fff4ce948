#include "symbolic/symbolic_engine.h"

#include <chrono>
#include <vector>

#include "automaton/property_target.h"
#include "bdd/bdd_growth_collector.h"
#include "engine/single_question.h"
#include "netlist/sequential_netlist.h"
#include "netlist/trace_replay.h"
#include "symbolic/shortest_run.h"
#include "symbolic/transition_relation.h"
#include "symbolic/traversal_model.h"

namespace {

// Collections run between images once the node map has grown this much since the last one.
constexpr std::size_t gc_growth = 2;
constexpr std::size_t gc_floor = 1 << 16;

// After a time limit has stopped the traversal, the rings already found may still hold a
// run that decides; looking for it may take this long at most.
constexpr std::chrono::milliseconds answer_grace{500};

constexpr const char* engine_name = "symbolic";

}  // namespace

struct symbolic_engine::impl : symbolic_detail::interruption_hook {
  impl(const sequential_netlist& n, const symbolic_params& p) : netlist(n), params(p) {}

  bool stop_due(std::size_t nodes) override {
    if (nodes > params.node_limit) {
      over_budget = true;
      stopped_by = stop_reason::node_limit;
      return true;
    }
    if (control == nullptr) return false;
    control->note(&run_progress::nodes, static_cast<long>(nodes));
    const stop_reason due = control->stop_due();
    if (due == stop_reason::none) return false;
    stopped_by = due;
    return true;
  }

  void collect_if_grown() {
    bddpp_manager& m = model->manager();
    const std::size_t size = m.Node_count();
    if (size > stats.peak_nodes) stats.peak_nodes = size;
    collector.collect_if_grown(m);
    model->ops().poll();
  }

  // Builds the model, whose initial state is the first ring. Each part is built whole or
  // not at all: a stop while building one starts that part over at the next call.
  void build_model() {
    if (model) return;
    model = std::make_unique<symbolic_detail::traversal_model>(netlist, this);
    reached = model->initial_state();
    frontier = reached;
    rings.assign(1, reached);
  }

  // True when some state of `states` has a transition in `target`.
  bool meets(const bdd& states, const bdd& target) {
    bddpp_manager& m = model->manager();
    const bdd all = m.Bdd_and(model->current_cube(), model->input_cube());
    return !m.Bdd_is_zero_tautologic(model->ops().and_exist(states, target, all));
  }

  // Runs the traversal on from where it stopped, to its end or to the first ring that
  // meets `target`: a shallow run answers before the deeper rings are computed. Throws
  // bdd_interrupted; an interruption inside an image leaves the rings, `reached` and
  // `frontier` as the last whole image left them, for the next check to go on from.
  void traverse(const bdd& target) {
    build_model();
    if (!relation) {
      relation =
          std::make_unique<symbolic_detail::transition_relation>(*model, params.cluster_limit);
      // Sifting shaped the functions and the clusters; during the traversal it
      // waits for a larger manager. The node count then grows mostly with the
      // rings kept for the runs, which a new order hardly shrinks: from the
      // building's threshold a deep counter (s420) sifts again and again.
      model->manager().Bdd_set_auto_reorder(true, params.traversal_reorder_floor);
    }
    bddpp_manager& m = model->manager();
    while (!m.Bdd_is_zero_tautologic(frontier)) {
      collect_if_grown();
      const bdd image = relation->image(frontier);
      bdd fresh = m.Bdd_and(image, m.Bdd_not(reached));
      if (m.Bdd_is_zero_tautologic(fresh)) break;
      bdd grown = m.Bdd_or(reached, fresh);
      rings.push_back(fresh);
      reached = std::move(grown);
      frontier = std::move(fresh);
      if (meets(frontier, target)) return;
    }
    std::string count = model->ops().sat_count(reached, model->current_cube());
    frontier = m.Bdd_zero();
    stats.complete = true;
    stats.depth = static_cast<long>(rings.size()) - 1;
    stats.reachable = std::move(count);
  }

  // The transitions of interest for the question: where the output lacks the value
  // an "always" question requires, or has the one an "exists" question looks for.
  bdd target_set(int output, property_kind kind) {
    bddpp_manager& m = model->manager();
    const bdd& f = model->output_function(output);
    const bdd& counted = model->constraint();  // only transitions that count are asked about
    switch (target_of(kind, netlist.output_has_value(output))) {
      case target_form::output: return m.Bdd_and(f, counted);
      case target_form::negated_output: return m.Bdd_and(m.Bdd_not(f), counted);
      case target_form::every_transition: return counted;
      case target_form::no_transition: return m.Bdd_zero();
    }
    return m.Bdd_zero();
  }

  // The answer from the rings found so far. Before the traversal is complete only a
  // run decides (a failing "always", a holding "exists"); otherwise it is unknown. A run
  // counts the states up to its depth, every other answer the states found.
  check_result answer(int output, property_kind kind) {
    check_result result;
    bddpp_manager& m = model->manager();
    symbolic_detail::bdd_adapter& ops = model->ops();
    const bdd all = m.Bdd_and(model->current_cube(), model->input_cube());
    const bdd target = target_set(output, kind);
    result.states =
        stats.complete ? stats.reachable : ops.sat_count(reached, model->current_cube());
    const bool met = !m.Bdd_is_zero_tautologic(ops.and_exist(reached, target, all));
    if (!met && !stats.complete) return result;
    result.verdict = met == is_always(kind) ? verdict_kind::fails : verdict_kind::holds;
    if (!met) return result;

    std::size_t ring = 0;
    while (m.Bdd_is_zero_tautologic(ops.and_exist(rings[ring], target, all))) ++ring;
    // The states within the run's distance of the initial state: the same count whichever
    // earlier checks took the traversal further.
    bdd near = rings[0];
    for (std::size_t k = 1; k <= ring; ++k) near = m.Bdd_or(near, rings[k]);
    result.states = ops.sat_count(near, model->current_cube());
    circuit_trace run = symbolic_detail::shortest_run(*model, rings, target, ring);
    complete_trace(netlist, run);
    std::string fault = replay_trace(netlist, run);
    if (fault.empty() && !shows_target(kind, run.steps.back().outputs[output]))
      fault = "the last step does not show the value looked for";
    if (!fault.empty()) {
      result.verdict = verdict_kind::unknown;
      result.stop(stop_reason::internal_error,
                  "in the symbolic engine: the witness found does not replay (" + fault + ")");
      return result;
    }
    result.witness = std::move(run);
    result.cases = 1;
    return result;
  }

  const sequential_netlist& netlist;
  symbolic_params params;
  const run_control* control = nullptr;
  stop_reason stopped_by = stop_reason::none;  // why stop_due last said stop
  std::unique_ptr<symbolic_detail::traversal_model> model;
  std::unique_ptr<symbolic_detail::transition_relation> relation;
  bdd reached, frontier;
  std::vector<bdd> rings;
  symbolic_stats stats;
  bdd_growth_collector collector{gc_floor, gc_growth};
  bool over_budget = false;
};

symbolic_engine::symbolic_engine(const sequential_netlist& netlist, const symbolic_params& params)
    : impl_(std::make_unique<impl>(netlist, params)) {}

symbolic_engine::~symbolic_engine() {
  // Handles of the engine's manager go before the manager itself.
  impl_->rings.clear();
  impl_->reached = bdd();
  impl_->frontier = bdd();
  impl_->relation.reset();
  impl_->model.reset();
}

const symbolic_stats& symbolic_engine::stats() const {
  return impl_->stats;
}
bool symbolic_engine::over_budget() const {
  return impl_->over_budget;
}

check_result symbolic_engine::check(int output_index, property_kind kind,
                                    const run_control& control) {
  impl& d = *impl_;
  check_result result;
  result.engine = engine_name;
  if (output_index < 0 || output_index >= d.netlist.output_count()) {
    result.stop(stop_reason::no_such_output, std::to_string(output_index));
    return result;
  }
  if (d.over_budget) {
    result.stop(stop_reason::node_limit);
    return result;
  }
  d.control = &control;
  try {
    if (!d.stats.complete) {
      d.build_model();
      // The rings kept from earlier checks are tested first; a run within them decides.
      const bdd target = d.target_set(output_index, kind);
      if (!d.meets(d.reached, target)) d.traverse(target);
    }
    result = d.answer(output_index, kind);
  } catch (const bdd_interrupted&) {
    const stop_reason reason = d.stopped_by;
    result = check_result{};
    // A run already within the rings found still decides. After a time limit it is
    // looked for a little longer; a stop request or the node limit ends at once.
    if (d.model && reason == stop_reason::time_limit) {
      run_control grace = control;
      grace.deadline = std::chrono::steady_clock::now() + answer_grace;
      d.control = &grace;
      try {
        result = d.answer(output_index, kind);
      } catch (const bdd_interrupted&) {
        result = check_result{};
      }
    }
    result.stop(reason);
  }
  d.control = nullptr;
  result.engine = engine_name;
  return result;
}

check_result symbolic_check(b_automaton& automaton, int output_index, property_kind kind,
                            const run_control& control, const symbolic_params& params) {
  return ask_single_question(
      automaton, engine_name,
      [&](const sequential_netlist& netlist) {
        return std::make_unique<symbolic_engine>(netlist, params);
      },
      output_index, kind, control);
}
