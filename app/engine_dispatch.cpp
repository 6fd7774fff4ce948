#include "app/engine_dispatch.h"

#include <algorithm>
#include <chrono>

#include "automaton/b_automaton.h"
#include "check/check_facts.h"
#include "netlist/sequential_netlist.h"
#include "report/result_report.h"
#include "report/witness_report.h"
#include "sat/sat_check.h"
#include "symbolic/symbolic_engine.h"

namespace {

struct engine_name {
  engine_choice engine;
  const char* name;
};

constexpr engine_name engine_names[] = {
    {engine_choice::explicit_states, "explicit"},
    {engine_choice::symbolic, "symbolic"},
    {engine_choice::sat, "sat"},
    {engine_choice::automatic, "auto"},
};

}  // namespace

const char* engine_option_name(engine_choice engine) {
  for (const engine_name& e : engine_names)
    if (e.engine == engine) return e.name;
  return "?";
}

std::optional<engine_choice> engine_from_option(const std::string& name) {
  for (const engine_name& e : engine_names)
    if (name == e.name) return e.engine;
  return std::nullopt;
}

engine_dispatch::engine_dispatch(engine_choice choice) : choice_(choice) {}
engine_dispatch::~engine_dispatch() = default;

void engine_dispatch::forget_circuit() {
  symbolic_.reset();
  sat_.reset();
  netlist_.reset();
  kept_for_ = nullptr;
  symbolic_spent_ = 0;
  sat_spent_ = 0;
}

check_result engine_dispatch::sat_answer(b_automaton& automaton, int output_index,
                                         property_kind kind, const run_control& control) {
  if (!sat_) sat_ = std::make_unique<sat_engine>(netlist_for(automaton), sat_params{});
  return sat_->check(output_index, kind, control);
}

// `auto`: the symbolic engine and the SAT engine take turns, each for a slice
// of time that doubles every round of a question, until one decides it. The
// turn goes to the engine that has spent less time on the circuit so far, so
// neither costs much more than the other: a circuit within the traversal's
// reach pays about twice its traversal at worst (which goes on where its last
// slice stopped), and one beyond it (a deep counter, too many latches) is left
// to the SAT engine after a slice. Past the node budget the SAT engine answers.
check_result engine_dispatch::turns_answer(b_automaton& automaton, int output_index,
                                           property_kind kind, const run_control& control) {
  using clock = std::chrono::steady_clock;
  if (symbolic_->stats().complete) return symbolic_->check(output_index, kind, control);
  std::string states;  // the states the traversal has found, for an unknown verdict
  for (double slice = first_slice_seconds;; slice *= 2) {
    if (symbolic_->over_budget()) return sat_answer(automaton, output_index, kind, control);
    const bool symbolic_turn = symbolic_spent_ <= sat_spent_;
    run_control turn = control;
    const auto start = clock::now();
    turn.deadline = std::min(control.deadline, start + std::chrono::duration_cast<clock::duration>(
                                                           std::chrono::duration<double>(slice)));
    check_result answer = symbolic_turn ? symbolic_->check(output_index, kind, turn)
                                        : sat_answer(automaton, output_index, kind, turn);
    (symbolic_turn ? symbolic_spent_ : sat_spent_) +=
        std::chrono::duration<double>(clock::now() - start).count();
    if (symbolic_turn) states = answer.states;
    if (answer.verdict != verdict_kind::unknown) {
      // A run found before a turn ended decides; only the user's limit is a stop to report.
      if (!control.should_stop()) answer.stop(stop_reason::none);
      return answer;
    }
    if (control.should_stop()) {
      answer.stop(control.stop != nullptr && control.stop->load() ? stop_reason::interrupted
                                                                  : stop_reason::time_limit);
      answer.states = states;
      answer.engine = "symbolic";
      return answer;
    }
  }
}

check_result engine_dispatch::run(check_kind kind, const std::string& rst_path,
                                  b_automaton* automaton,
                                  const std::list<std::string>& output_names, int output_index,
                                  const check_params& params) {
  const bool sets_of_states = choice_ != engine_choice::explicit_states && !facts_of(kind).exhaustive;
  if (sets_of_states && automaton != nullptr && output_index >= 0 &&
      output_index < automaton->nb_outputs())
    return run_symbolic(kind, rst_path, *automaton, output_index, params.control);
  return run_property_check(kind, rst_path, automaton, output_names, output_index, params);
}

const sequential_netlist& engine_dispatch::netlist_for(b_automaton& automaton) {
  if (kept_for_ != &automaton) {
    forget_circuit();
    netlist_ = std::make_unique<sequential_netlist>(automaton);
    kept_for_ = &automaton;
  }
  return *netlist_;
}

symbolic_engine& engine_dispatch::symbolic_for(b_automaton& automaton) {
  const sequential_netlist& netlist = netlist_for(automaton);
  if (!symbolic_) symbolic_ = std::make_unique<symbolic_engine>(netlist);
  return *symbolic_;
}

std::optional<circuit_trace> engine_dispatch::witness_of(b_automaton& automaton, int output_index,
                                                         property_kind kind,
                                                         const run_control& control) {
  symbolic_engine& symbolic = symbolic_for(automaton);
  check_result answer = symbolic.check(output_index, kind, control);
  if (answer.verdict == verdict_kind::unknown && symbolic.over_budget())
    answer = sat_answer(automaton, output_index, kind, control);
  return std::move(answer.witness);
}

check_result engine_dispatch::run_symbolic(check_kind kind, const std::string& rst_path,
                                           b_automaton& automaton, int output_index,
                                           const run_control& control) {
  try {
    symbolic_for(automaton);
  } catch (const combinational_loop& loop) {  // the programs refuse such circuits on reading
    check_result refused;
    refused.stop(stop_reason::combinational_loop, loop.signal());
    return refused;
  }
  exploration_clock clock;
  const property_kind property = facts_of(kind).property;
  engine_report report(rst_path, *netlist_, output_index, property,
                       kind == check_kind::backward_always_false);
  check_result answer;
  switch (choice_) {
    case engine_choice::sat:
      answer = sat_answer(automaton, output_index, property, control);
      break;
    case engine_choice::automatic:
      answer = turns_answer(automaton, output_index, property, control);
      break;
    default:
      answer = symbolic_->check(output_index, property, control);
      break;
  }
  answer.seconds = clock.seconds();
  answer.report_written =
      report.write(*netlist_, answer, clock.whole_seconds(), &answer.report_error);
  return answer;
}
