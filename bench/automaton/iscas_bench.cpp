// The symbolic step over the reachable states of ISCAS'89 circuits read from their BLIF files.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "blif/circuit_reading.h"
#include "exploration.h"

namespace {

struct iscas_case {
  const char* file;
  long reachable;   // reachable states of the circuit
  long max_states;  // exploration cap: some circuits split each state into 10^4..10^5 cases
};

const iscas_case circuits[] = {
    {"s208", 256, 256},   {"s298", 218, 218},   {"s344", 2625, 2625}, {"s382", 8865, 8865},
    {"s386", 13, 13},     {"s420", 65536, 500}, {"s444", 8865, 8865}, {"s510", 47, 47},
    {"s526", 8868, 8868}, {"s953", 504, 20},    {"s1196", 2616, 20},  {"s1488", 48, 48}};

void BM_iscas(benchmark::State& run) {
  const iscas_case& c = circuits[run.range(0)];
  run.SetLabel(c.file);
  std::ostringstream log;
  const circuit_reading read =
      read_circuit_file(std::string(QUORVANE_CIRCUITS_DIR) + "/iscas89/" + c.file + ".blif", log);
  if (!read.ok()) {
    run.SkipWithError(read.loop_message.empty() ? "circuit did not load" : "combinational loop");
    return;
  }
  const blif_circuit& circuit = read.circuit;
  long states = explore(run, *circuit.automaton, c.max_states);
  // Every reachable state is explored exactly once when the set fits under the cap.
  if (c.reachable <= c.max_states && states != c.reachable)
    run.SkipWithError("explored a different number of states than the circuit reaches");
}
BENCHMARK(BM_iscas)
    ->DenseRange(0, sizeof(circuits) / sizeof(circuits[0]) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
