#include "sat/sat_check.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "automaton/property_target.h"
#include "automaton/trace.h"
#include "engine/single_question.h"
#include "netlist/sequential_netlist.h"
#include "sat/bmc.h"
#include "sat/circuit_aig.h"
#include "sat/ic3.h"

using sat::search_outcome;

struct sat_engine::reach_answer {
  search_outcome outcome = search_outcome::stopped;
  sat::run_values run;
  circuit_trace trace;  // when found: the run, replayed
  // The outputs at the run's last clock in the replay's 64 patterns, one word per output.
  std::vector<std::uint64_t> last_outputs;
  std::string fault;  // an internal error found while checking the answer
};

sat_engine::sat_engine(const sequential_netlist& n, const sat_params& p)
    : netlist(n), params(p),
      circuit(std::make_unique<sat::circuit_aig>(sat::build_circuit_aig(n))),
      unrolling(std::make_unique<sat::bmc>(*circuit, control)),
      prover(std::make_unique<sat::ic3>(*circuit, control)) {}

sat_engine::~sat_engine() = default;

long sat_engine::proof_sat_calls() const { return prover->stats().sat_calls; }
long sat_engine::proof_lemmas() const { return prover->stats().lemmas; }
int sat_engine::proof_frames() const { return static_cast<int>(prover->stats().frames); }

bool sat_engine::bmc_search(std::uint32_t target, int last_depth, reach_answer& answer,
                            int conflict_limit) {
  int& done = bmc_done.try_emplace(target, -1).first->second;
  for (int d = done + 1; d <= last_depth; ++d) {
    search_outcome o = unrolling->reaches_at(target, d, conflict_limit);
    if (o == search_outcome::stopped) return false;
    if (o == search_outcome::found) {
      answer.outcome = o;
      answer.run = unrolling->run(d);
      return true;
    }
    done = d;
  }
  return false;
}

// BMC clock by clock over the targets of every output: each depth is asked of
// every target still open before the unrolling grows, so a shallow run is
// found in a short unrolling whatever was asked before.
void sat_engine::sweep() {
  std::vector<std::uint32_t> targets;
  for (int k = 0; k < netlist.output_count(); ++k)
    for (property_kind kind : {property_kind::always_true, property_kind::always_false}) {
      const std::uint32_t t = circuit->target(k, kind);
      if (answers.count(t) == 0 && std::find(targets.begin(), targets.end(), t) == targets.end())
        targets.push_back(t);
    }
  for (int d = 0; d <= params.bmc_depth; ++d) {
    std::vector<std::uint32_t> open;
    for (std::uint32_t t : targets) {
      const int done = bmc_done.try_emplace(t, -1).first->second;
      if (done == d - 1 && answers.count(t) == 0) open.push_back(t);
    }
    // One question for all open targets: unreachable at this clock together,
    // or a run that reaches some of them, which are then answered.
    while (!open.empty()) {
      const search_outcome o = unrolling->reaches_any_at(open, d);
      if (o == search_outcome::stopped) return;
      if (o == search_outcome::none) {
        for (std::uint32_t t : open) bmc_done[t] = d;
        break;
      }
      // One answer, replayed once, for every target the run reaches.
      auto answer = std::make_shared<reach_answer>();
      answer->outcome = o;
      answer->run = unrolling->run(d);
      answer->fault = build_trace(*answer);
      std::vector<std::uint32_t> still_open;
      for (std::uint32_t t : open) {
        if (!unrolling->hit(t, d))
          still_open.push_back(t);
        else
          answers.emplace(t, answer);
      }
      open = std::move(still_open);
    }
  }
  swept = true;
}

sat_engine::reach_answer sat_engine::reach(std::uint32_t target) {
  reach_answer answer;
  if (bmc_search(target, params.bmc_depth, answer)) return answer;
  if (control.should_stop()) return answer;
  sat::ic3::answer proof = prover->reach(target);
  if (proof.outcome == search_outcome::none) {
    answer.fault = sat::check_invariant(*circuit, proof.invariant, target, control);
    if (answer.fault == "stopped") return reach_answer{};
    answer.outcome = answer.fault.empty() ? search_outcome::none : search_outcome::stopped;
    if (!answer.fault.empty()) answer.fault = "proof not confirmed: " + answer.fault;
    return answer;
  }
  if (proof.outcome != search_outcome::found) return answer;
  answer.outcome = search_outcome::found;
  answer.run = std::move(proof.run);
  // The proof engine's run need not be the shortest: BMC looks for a shorter one
  // while that stays cheap.
  const run_control outer = control;
  const auto budget = std::chrono::steady_clock::now() +
                      std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(params.refind_seconds));
  control.deadline = std::min(outer.deadline, budget);
  unrolling->strengthen(prover->lemmas_known());
  reach_answer shorter;
  if (bmc_search(target, static_cast<int>(answer.run.size()) - 2, shorter, params.refind_conflicts))
    answer.run = shorter.run;
  control = outer;
  return answer;
}

namespace {

std::uint64_t next_random(std::uint64_t& seed) {
  std::uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A signal's values in the 64 patterns: the run's own in the first, and in the others too
// unless the solver left the signal open, where each of them draws its own.
std::uint64_t patterns_of(std::int8_t value, const std::vector<std::uint8_t>& open,
                          std::size_t k, std::uint64_t& seed) {
  const std::uint64_t own = value != 0 ? ~std::uint64_t{0} : 0;
  if (k >= open.size() || open[k] == 0) return own;
  return (next_random(seed) & ~std::uint64_t{1}) | (own & 1);
}

constexpr std::uint64_t every_pattern = ~std::uint64_t{0};

}  // namespace

// The run as a circuit trace, replayed by simulating the graph from the initial state with
// the run's inputs alone, 64 patterns at once: the first is the run as found, and in the
// others every input the solver left open takes values of its own (from a fixed seed, so a
// replay always gives the same answer). States and outputs are those of the first pattern.
// Every pattern must keep every constraint at every step and end with the outputs of the
// first (result_of checks the target's), so that no run rests on an input its search never
// weighed. The graph is simulated rather than the netlist's tables: the run was found on
// the graph, and evaluating tables costs far more than the search on circuits with many runs.
std::string sat_engine::build_trace(reach_answer& answer) {
  const sat::circuit_aig& c = *circuit;
  const std::size_t free_count = netlist.free_signals().size();
  std::vector<std::uint64_t> lanes(c.graph.node_count(), 0);
  std::vector<std::uint64_t> state(c.latch.size());
  for (std::size_t k = 0; k < c.latch.size(); ++k) state[k] = c.init[k] ? every_pattern : 0;
  // A latch that may start with either value starts as the run chose.
  if (!answer.run.empty() && answer.run.front().state.size() == c.latch.size())
    for (std::size_t k = 0; k < c.latch.size(); ++k)
      if (c.any_start[k]) state[k] = answer.run.front().state[k] != 0 ? every_pattern : 0;
  std::uint64_t seed = 0x51A7E5EEDull;
  circuit_trace& trace = answer.trace;
  trace.steps.clear();
  answer.last_outputs.clear();
  for (const sat::step_values& v : answer.run) {
    trace_step step;
    for (std::uint64_t s : state) step.state.push_back(static_cast<std::int8_t>(s & 1));
    step.inputs = v.inputs;
    // Free signals the graph never reads take 0: no value they take can matter.
    step.free.assign(free_count, 0);
    for (std::size_t j = 0; j < c.free_index.size(); ++j)
      step.free[static_cast<std::size_t>(netlist.free_place(c.free_index[j]))] = v.free[j];
    for (std::size_t k = 0; k < c.latch.size(); ++k) lanes[sat::aig_node(c.latch[k])] = state[k];
    for (std::size_t k = 0; k < c.inputs.size(); ++k)
      lanes[sat::aig_node(c.inputs[k])] = patterns_of(v.inputs[k], v.open_inputs, k, seed);
    for (std::size_t k = 0; k < c.free.size(); ++k)
      lanes[sat::aig_node(c.free[k])] = patterns_of(v.free[k], v.open_free, k, seed);
    c.graph.simulate(lanes);
    answer.last_outputs.clear();
    for (const auto& f : c.outputs) {
      const std::uint64_t out = f ? sat::aig::lanes_of(*f, lanes) : 0;
      answer.last_outputs.push_back(out);
      step.outputs.push_back(f ? static_cast<std::int8_t>(out & 1) : literal_free);
    }
    for (std::size_t k = 0; k < c.latch.size(); ++k)
      state[k] = sat::aig::lanes_of(c.next[k], lanes);
    trace.steps.push_back(std::move(step));
    for (sat::aig_lit a : c.constraints) {
      const std::uint64_t kept = sat::aig::lanes_of(a, lanes);
      if (kept == every_pattern) continue;
      return "the run found does not replay: step " + std::to_string(trace.steps.size()) +
             ((kept & 1) == 0 ? " breaks a constraint"
                              : " breaks a constraint for other values of an input left open");
    }
  }
  return {};
}

void sat_engine::bug(check_result& result, const std::string& what) {
  result.verdict = verdict_kind::unknown;
  result.witness.reset();
  result.cases = 0;
  result.stop(stop_reason::internal_error, "in the SAT engine: " + what);
  if (params.report_bug) params.report_bug(result.stop_text());
}

check_result sat_engine::result_of(const reach_answer& answer, int output_index,
                                   property_kind kind) {
  check_result result;
  result.engine = "sat";
  if (!answer.fault.empty()) {
    bug(result, answer.fault);
    return result;
  }
  if (answer.outcome == search_outcome::stopped) {
    // Named as the other engines name their stops.
    result.stop(control.stop_cause());
    return result;
  }
  const bool found = answer.outcome == search_outcome::found;
  result.verdict = found == is_always(kind) ? verdict_kind::fails : verdict_kind::holds;
  if (!found) return result;

  const circuit_trace& trace = answer.trace;
  const std::int8_t last = trace.steps.back().outputs[static_cast<std::size_t>(output_index)];
  if (!shows_target(kind, last)) {
    bug(result, "the run found does not end with the value looked for");
    return result;
  }
  const std::size_t place = static_cast<std::size_t>(output_index);
  const std::uint64_t patterns =
      place < answer.last_outputs.size() ? answer.last_outputs[place] : 0;
  if (patterns != 0 && patterns != every_pattern) {
    bug(result, "the run found ends with the value looked for only for some values of an "
                "input left open");
    return result;
  }
  result.witness = trace;
  result.cases = 1;
  return result;
}

check_result sat_engine::check(int output_index, property_kind kind, const run_control& bounds) {
  control = bounds;
  check_result result;
  result.engine = "sat";
  if (output_index < 0 || output_index >= netlist.output_count()) {
    result.stop(stop_reason::no_such_output, std::to_string(output_index));
    return result;
  }
  if (!swept) sweep();
  const std::uint32_t target = circuit->target(output_index, kind);
  auto cached = answers.find(target);
  if (cached == answers.end()) {
    auto answer = std::make_shared<reach_answer>(reach(target));
    if (answer->outcome == search_outcome::found) answer->fault = build_trace(*answer);
    if (answer->outcome == search_outcome::stopped && answer->fault.empty())
      return result_of(*answer, output_index, kind);  // not kept: a later question may finish it
    cached = answers.emplace(target, std::move(answer)).first;
  }
  return result_of(*cached->second, output_index, kind);
}

check_result sat_check(b_automaton& automaton, int output_index, property_kind kind,
                       const run_control& control, const sat_params& params) {
  return ask_single_question(
      automaton, "sat",
      [&](const sequential_netlist& netlist) { return std::make_unique<sat_engine>(netlist, params); },
      output_index, kind, control);
}
