// Fuzz target: any bytes as a BLIF file, and on a small circuit read from them
// every check on every output with every engine, the reports written into one
// temporary file. Small: at most 5 latches, 5 inputs and 4 signals that no
// table defines, so that the state space stays tiny; each check stops after 4
// cases or 2 seconds, and one input's checks after 6 seconds. Besides
// crashes, hangs and leaks, it aborts when the engines disagree on a known
// verdict or when a witness is not a run of the circuit that shows what the
// check looks for.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/engine_dispatch.h"
#include "automaton/b_automaton.h"
#include "automaton/property_target.h"
#include "automaton/trace.h"
#include "blif/circuit_reading.h"
#include "check/check_facts.h"
#include "netlist/sequential_netlist.h"
#include "netlist/trace_replay.h"

namespace {

// One regular file for every report of the run, removed when the run ends. A path through
// /proc/self/fd would be a link, which the report writer does not write through.
struct report_file_of_run {
  std::string path;
  report_file_of_run() {
    char name[] = "/tmp/quorvane-fuzz-report-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    ::close(fd);
    path = name;
  }
  ~report_file_of_run() { ::unlink(path.c_str()); }
};

const std::string& report_path() {
  static const report_file_of_run file;
  return file.path;
}

void check_witness(const sequential_netlist& netlist, const circuit_trace& run, int output,
                   property_kind property) {
  if (run.steps.empty() || !replay_trace(netlist, run).empty()) std::abort();
  if (!shows_target(property, run.steps.back().outputs[static_cast<std::size_t>(output)]))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ostringstream log;
  std::ostringstream err;
  diag_sink quiet;
  quiet.stream = &err;
  quiet.quiet = true;
  // A combinational loop is refused, as the programs refuse it, before any check runs.
  circuit_reading read =
      read_circuit(std::string(reinterpret_cast<const char*>(data), size), "fuzz.blif", log, quiet);
  if (!read.ok()) return 0;
  b_automaton& automaton = *read.circuit.automaton;
  if (automaton.nb_state_vars() > 5 || automaton.nb_inputs() > 5 ||
      automaton.nb_outputs() > 4)
    return 0;
  const sequential_netlist netlist(automaton);
  if (netlist.free_signals().size() > 4) return 0;
  automaton.show_message = [](const std::string&) {};

  std::list<std::string> output_names;
  for (int k = 0; k < automaton.nb_outputs(); ++k) output_names.push_back(automaton.nom_output(k));
  std::vector<std::unique_ptr<engine_dispatch>> engines;
  for (const engine_entry& e : engine_registry())
    engines.push_back(std::make_unique<engine_dispatch>(e));
  // Checks that run to their limit (an exhaustive check on an output without a value lists
  // every path) would add up to more than the fuzzer's timeout on one input: past this
  // deadline the remaining checks stop at once and count as unknown. The fuzzer runs an
  // input that may leak a second time, so twice this stays well within its 25 seconds.
  const auto input_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
  for (int k = 0; k < automaton.nb_outputs(); ++k) {
    // The verdict of each property, whichever check and engine decided it first.
    std::optional<verdict_kind> known_of[4];
    for (const check_facts& c : all_check_facts) {
      std::optional<verdict_kind>& known = known_of[static_cast<int>(c.property)];
      for (const std::unique_ptr<engine_dispatch>& engine : engines) {
        check_params params;
        params.max_cases = 4;
        params.control.deadline =
            std::min(std::chrono::steady_clock::now() + std::chrono::seconds(2), input_deadline);
        const check_result result =
            engine->run(c.kind, report_path(), &automaton, output_names, k, params);
        if (!result.report_written) std::abort();
        const verdict_kind verdict = result.verdict;
        if (result.witness) check_witness(netlist, *result.witness, k, c.property);
        if (verdict == verdict_kind::unknown) continue;
        if (known && *known != verdict) std::abort();
        known = verdict;
        if (c.exhaustive) break;  // the exhaustive checks have a single engine
      }
    }
  }
  return 0;
}
