/*
 * Sends a check either to an engine working on the circuit's netlist or to run_property_check, and
 * keeps the netlist and engines of one automaton for later checks. Both run_engine and witness_of
 * go through netlist_for before they use an engine, and a different automaton there drops what was
 * kept. The automaton is recognised by its address alone, so forget_circuit must run before it is
 * released: a new one at the same address would otherwise be answered from the old netlist.
 */
#include "app/engine_dispatch.h"


#include "automaton/b_automaton.h"
#include "check/check_facts.h"
#include "netlist/sequential_netlist.h"
#include "report/result_report.h"
#include "report/witness_report.h"

engine_dispatch::engine_dispatch(const engine_entry& engine) : engine_(engine) {}
engine_dispatch::~engine_dispatch() = default;

// The engines go before the netlist they borrow, the same order the destructor follows.
void engine_dispatch::forget_circuit() {
  chosen_.reset();
  witness_symbolic_.reset();
  witness_sat_.reset();
  netlist_.reset();
  kept_for_ = nullptr;
}

check_result engine_dispatch::run(check_kind kind, const std::string& rst_path,
                                  b_automaton* automaton,
                                  const std::list<std::string>& output_names, int output_index,
                                  const check_params& params) {
  const bool on_netlist = !engine_.is_explicit() && !facts_of(kind).exhaustive;
  // A null automaton or an index out of range also goes to run_property_check, which gets both
  // unchanged.
  if (on_netlist && automaton != nullptr && output_index >= 0 &&
      output_index < automaton->nb_outputs())
    return run_engine(kind, rst_path, *automaton, output_index, params.control);
  return run_property_check(kind, rst_path, automaton, output_names, output_index, params);
}

const sequential_netlist& engine_dispatch::netlist_for(b_automaton& automaton) {
  if (kept_for_ != &automaton) {
    forget_circuit();
    netlist_ = std::make_unique<automaton_netlist>(automaton);
    // Set last: if making the netlist throws, this is still null and the next call starts afresh.
    kept_for_ = &automaton;
  }
  // The first star follows the unique_ptr, the second asks the automaton_netlist for its
  // sequential_netlist.
  return **netlist_;
}

std::optional<circuit_trace> engine_dispatch::witness_of(b_automaton& automaton, int output_index,
                                                         property_kind kind,
                                                         const run_control& control) {
  const sequential_netlist& netlist = netlist_for(automaton);
  if (!witness_symbolic_) witness_symbolic_ = engine_named("symbolic").make(netlist);
  check_result answer = witness_symbolic_->check(output_index, kind, control);
  // Running out of nodes is the one stop that hands the question to SAT; after any other, the
  // symbolic engine's answer stands.
  if (answer.verdict == verdict_kind::unknown && answer.stopped_by == stop_reason::node_limit) {
    if (!witness_sat_) witness_sat_ = engine_named("sat").make(netlist);
    answer = witness_sat_->check(output_index, kind, control);
  }
  return std::move(answer.witness);
}

check_result engine_dispatch::run_engine(check_kind kind, const std::string& rst_path,
                                         b_automaton& automaton, int output_index,
                                         const run_control& control) {
  try {
    // The loop exception becomes a stopped result here, whereas witness_of lets it pass to its
    // caller.
    const sequential_netlist& netlist = netlist_for(automaton);
    if (!chosen_) chosen_ = engine_.make(netlist);
  } catch (const combinational_loop& loop) {  // the programs refuse such circuits on reading
    check_result refused;
    refused.stop(stop_reason::combinational_loop, loop.signal());
    return refused;
  }
  // Created after the netlist and the engine, so making them is not counted in the check's
  // seconds.
  exploration_clock clock;
  const property_kind property = facts_of(kind).property;
  engine_report report(rst_path, **netlist_, output_index, property,
                       kind == check_kind::backward_always_false, control.report_limit);
  check_result answer = chosen_->check(output_index, property, control);
  answer.seconds = clock.seconds();
  answer.report_written =
      report.write(**netlist_, answer, clock.whole_seconds(), &answer.report_error);
  // A reason the engine already gave is kept; a full report is named as the cause when there is
  // none.
  if (report.full() && answer.stopped_by == stop_reason::none)
    answer.stop(stop_reason::report_size_limit);
  return answer;
}
