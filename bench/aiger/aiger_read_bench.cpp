// Reading AIGER through the one read entry (parse, circuit, sort, netlist): generated binary
// files of growing size, to show that the read is linear in the number of gates, and the
// largest HWMCC'24 file of the shared circuits when it is there. Peak memory is the
// process's resident peak after the runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "blif/circuit_reading.h"

namespace {

constexpr int generated_inputs = 64;

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void put_difference(std::string& out, unsigned value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

// A binary file of `gates` AND gates over the inputs and the gates before them, every tenth
// gate an output.
std::string generated_aiger(unsigned gates) {
  const unsigned inputs = generated_inputs;
  std::string text = "aig " + std::to_string(inputs + gates) + " " + std::to_string(inputs) +
                     " 0 " + std::to_string((gates + 9) / 10) + " " + std::to_string(gates) + "\n";
  for (unsigned k = 0; k < gates; k += 10) text += std::to_string(2 * (inputs + k + 1)) + "\n";
  for (unsigned k = 0; k < gates; ++k) {
    const unsigned below = inputs + k;  // variables 1..below come before this gate
    const unsigned lhs = 2 * (below + 1);
    const unsigned a = 2 * ((k * 7) % below + 1) + (k & 1);
    const unsigned b = 2 * ((k * 13 + 5) % below + 1);
    put_difference(text, lhs - std::max(a, b));
    put_difference(text, std::max(a, b) - std::min(a, b));
  }
  return text;
}

void read_text(benchmark::State& state, const std::string& text) {
  std::ostringstream err;
  diag_sink quiet;
  quiet.stream = &err;
  for (auto _ : state) {
    std::ostringstream log;
    circuit_reading read = read_circuit(text, "bench.aig", log, quiet);
    if (!read.ok()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(read.circuit.netlist.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
  state.counters["peak_rss_mb"] = peak_rss_mb();
}

void BM_read_generated_aiger(benchmark::State& state) {
  const std::string text = generated_aiger(static_cast<unsigned>(state.range(0)));
  read_text(state, text);
  state.counters["gates_per_s"] =
      benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_read_generated_aiger)->RangeMultiplier(4)->Range(1 << 11, 1 << 17)
    ->Unit(benchmark::kMillisecond);

void BM_read_hwmcc_largest(benchmark::State& state) {
  std::ifstream in(QUORVANE_AIGER_BENCH_FILE, std::ios::binary);
  if (!in) {
    state.SkipWithError("no file " QUORVANE_AIGER_BENCH_FILE);
    for (auto _ : state) {
    }
    return;
  }
  std::ostringstream text;
  text << in.rdbuf();
  read_text(state, text.str());
}
BENCHMARK(BM_read_hwmcc_largest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
