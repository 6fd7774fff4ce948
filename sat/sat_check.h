// The SAT-based engine: bounded model checking finds the shortest runs to the
// transitions a property looks for, property-directed reachability proves
// that none is reachable. Every answer is checked before it is given: a run
// is replayed by simulating the circuit's and-inverter graph from the initial
// state, a proof's invariant is checked by a fresh solver. A check that fails
// is reported as an internal error and gives the verdict unknown, never a
// wrong verdict.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "automaton/property.h"
#include "engine/property_engine.h"

class b_automaton;
class sequential_netlist;

struct sat_params {
  int bmc_depth = 12;            // clocks tried by BMC before the proof engine starts
  // BMC looks for a shorter run than the proof engine's while each clock takes
  // at most this many conflicts (a bound that gives the same run every time),
  // and for at most refind_seconds.
  int refind_conflicts = 100;
  double refind_seconds = 2.0;
  // Told about internal errors (an answer that fails its own check); may be empty.
  std::function<void(const std::string&)> report_bug;
};

namespace sat {
struct circuit_aig;
class bmc;
class ic3;
}  // namespace sat

// Answers every property of one circuit's outputs; the unrolling, the proof
// engine's frames and the answers are kept from one question to the next.
// Each always-question and the exists-question about the opposite value share
// one search (for outputs with a value). The first question starts a BMC sweep
// over the questions of every output up to the first bound.
class sat_engine : public property_engine {
 public:
  // Borrows the netlist, which must outlive the engine.
  sat_engine(const sequential_netlist& netlist, const sat_params& params);
  ~sat_engine() override;
  sat_engine(const sat_engine&) = delete;
  sat_engine& operator=(const sat_engine&) = delete;

  check_result check(int output_index, property_kind kind, const run_control& control) override;

  // Solver calls, lemmas and frames of the proof engine so far (for measurements).
  long proof_sat_calls() const;
  long proof_lemmas() const;
  int proof_frames() const;

 private:
  struct reach_answer;
  void sweep();
  reach_answer reach(std::uint32_t target);
  bool bmc_search(std::uint32_t target, int last_depth, reach_answer& answer,
                  int conflict_limit = -1);
  std::string build_trace(reach_answer& answer);
  check_result result_of(const reach_answer& answer, int output_index, property_kind kind);
  void bug(check_result& result, const std::string& what);

  const sequential_netlist& netlist;
  sat_params params;
  run_control control;  // the bounds of the question being answered
  std::unique_ptr<sat::circuit_aig> circuit;
  std::unique_ptr<sat::bmc> unrolling;
  std::unique_ptr<sat::ic3> prover;
  bool swept = false;                     // BMC went through every target to bmc_depth
  std::map<std::uint32_t, int> bmc_done;  // per target: deepest clock BMC found no run to
  std::map<std::uint32_t, std::shared_ptr<reach_answer>> answers;
};

// One question with an engine (and a netlist) of its own.
check_result sat_check(b_automaton& automaton, int output_index, property_kind kind,
                       const run_control& control, const sat_params& params);
