// The symbolic step over the reachable states of ISCAS'89 circuits read from their BLIF files.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "blif/blif_read.h"
#include "exploration.h"

namespace {

// Cap for the circuits whose reachable set is too large to explore in a benchmark run.
constexpr long max_states = 5000;

struct iscas_case {
  const char* file;
  long reachable;  // reachable states of the circuit; 0 when not known
};

const iscas_case circuits[] = {{"s298", 218},  {"s344", 2625},  {"s382", 8865}, {"s420", 65536},
                               {"s641", 1544}, {"s953", 504},   {"s1196", 2616}, {"s1488", 48},
                               {"s1423", 0},   {"s5378", 0}};

void BM_iscas(benchmark::State& run) {
  const iscas_case& c = circuits[run.range(0)];
  run.SetLabel(c.file);
  std::ostringstream log;
  blif_circuit circuit =
      read_blif_file(std::string(QUORVANE_CIRCUITS_DIR) + "/iscas89/" + c.file + ".blif", log);
  if (!circuit.ok()) {
    run.SkipWithError("circuit did not load");
    return;
  }
  if (!circuit.automaton->sort().empty()) {
    run.SkipWithError("combinational loop");
    return;
  }
  long states = explore(run, *circuit.automaton, max_states);
  // Every reachable state is explored exactly once when the set fits under the cap.
  if (c.reachable != 0 && c.reachable <= max_states && states != c.reachable)
    run.SkipWithError("explored a different number of states than the circuit reaches");
}
BENCHMARK(BM_iscas)->DenseRange(0, sizeof(circuits) / sizeof(circuits[0]) - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
