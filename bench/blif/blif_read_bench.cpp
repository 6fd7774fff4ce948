// Reading BLIF: the largest benchmark circuit, and generated circuits of growing
// size to show that the read is linear in the file size. Peak memory is the
// process's resident peak after the runs.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <string>

#include "blif/blif_read.h"

namespace {

// The largest circuit of the benchmark set, by file size.
constexpr const char* largest_circuit = QUORVANE_CIRCUITS_DIR "/iscas89/s5378.blif";
// Inputs of a generated circuit: enough for varied two-input tables.
constexpr int generated_inputs = 32;

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::string file_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A combinational circuit of `tables` two-input AND tables over the inputs and the
// tables before them, every tenth table an output.
std::string generated_circuit(int tables) {
  std::ostringstream s;
  s << ".model gen\n.inputs";
  for (int i = 0; i < generated_inputs; ++i) s << " i" << i;
  s << "\n.outputs";
  for (int t = 0; t < tables; t += 10) s << " t" << t;
  s << '\n';
  auto signal = [](int k) {
    return k < generated_inputs ? "i" + std::to_string(k) : "t" + std::to_string(k - generated_inputs);
  };
  for (int t = 0; t < tables; ++t) {
    const int top = generated_inputs + t;
    s << ".names " << signal((t * 7) % top) << ' ' << signal((t * 13 + 5) % top) << " t" << t
      << "\n11 1\n";
  }
  s << ".end\n";
  return s.str();
}

void read_text(benchmark::State& state, const std::string& text) {
  std::ostringstream err;
  diag_sink quiet;
  quiet.stream = &err;
  for (auto _ : state) {
    std::istringstream in(text);
    std::ostringstream log;
    blif_circuit circuit = read_blif_stream(in, log, quiet);
    if (!circuit.ok()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(circuit.automaton.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
  state.counters["peak_rss_mb"] = peak_rss_mb();
}

void BM_read_largest_circuit(benchmark::State& state) {
  read_text(state, file_text(largest_circuit));
}
BENCHMARK(BM_read_largest_circuit)->Unit(benchmark::kMillisecond);

void BM_read_generated(benchmark::State& state) {
  read_text(state, generated_circuit(static_cast<int>(state.range(0))));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_read_generated)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
