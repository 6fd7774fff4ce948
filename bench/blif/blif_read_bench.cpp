// Reading BLIF: the largest benchmark circuit, generated circuits of growing size
// to show that the read is linear in the file size, and four shapes that once made
// the read quadratic, each with its time limit. Peak memory is the process's
// resident peak after the runs. The target cases also time the peer's read of the
// same file (berkeley-abc "read_blif") and print the ratio.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "blif/blif_read.h"
#include "blif/circuit_reading.h"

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

// --- Shapes with a time limit: one read and its sort each, as the programs do ---

// One input whose name is `length` characters long, read by one table.
std::string long_name_circuit(int length) {
  const std::string name(static_cast<std::size_t>(length), 'a');
  return ".model long\n.inputs " + name + "\n.outputs y\n.names " + name + " y\n1 1\n.end\n";
}

// `inputs` inputs declared on one line, the first of them read by one table.
std::string wide_inputs_circuit(int inputs) {
  std::string s = ".model wide\n.inputs";
  for (int i = 0; i < inputs; ++i) s += " i" + std::to_string(i);
  return s + "\n.outputs y\n.names i0 y\n1 1\n.end\n";
}

// A ring of `signals` buffers: each local copies the one before, the first copies
// the last. The read succeeds; the sort finds the loop.
std::string loop_circuit(int signals) {
  std::ostringstream s;
  s << ".model ring\n.inputs a\n.outputs y\n.names a s0 y\n11 1\n";
  for (int k = 0; k < signals; ++k) s << ".names s" << (k + signals - 1) % signals << " s" << k << "\n1 1\n";
  s << ".end\n";
  return s.str();
}

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

// The CPU seconds of the children this process has waited for so far.
double children_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The CPU time of the peer reading `text` from a file (its start-up included); 0 when it did
// not run.
double peer_read_seconds(const std::string& text) {
  char path[] = "/tmp/quorvane_read_bench_XXXXXX.blif";
  const int fd = mkstemps(path, 5);
  if (fd < 0) return 0;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  double seconds = 0;
  if (written) {
    const std::string command = std::string("berkeley-abc -c \"read_blif ") + path + "\" >/dev/null 2>&1";
    const double start = children_cpu_seconds();
    if (std::system(command.c_str()) == 0) seconds = children_cpu_seconds() - start;
  }
  ::unlink(path);
  return seconds;
}

// The CPU seconds of this process so far: on a shared machine the wall time also
// counts the other programs' turns.
double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What a program does after the read before it shows the outputs.
enum class then { nothing, sort_finds_no_loop, sort_finds_a_loop };

// Reads `text` (and sorts it, as the window and the batch program do), reports the
// seconds per read beside the limit, whether it holds, and the ratio to the peer;
// prints one line per case. The limit and the ratio are in CPU time: on a shared
// machine the wall time also counts the other programs' turns.
void read_within(benchmark::State& state, const char* what, const std::string& text,
                 double limit_seconds, then after) {
  std::ostringstream err;
  diag_sink quiet;
  quiet.stream = &err;
  double wall = 0;
  double cpu = 0;
  for (auto _ : state) {
    const auto start = clock_type::now();
    const double cpu_start = cpu_seconds();
    std::ostringstream log;
    if (after == then::nothing) {
      // The reader alone, without the sort that the read entry adds.
      blif_circuit circuit = read_blif_text(text, "bench.blif", log, quiet);
      if (!circuit.ok()) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(circuit.automaton.get());
    } else {
      circuit_reading read = read_circuit(text, "bench.blif", log, quiet);
      if (read.ok() != (after == then::sort_finds_no_loop) ||
          read.loop_message.empty() == (after == then::sort_finds_a_loop))
        state.SkipWithError("the read entry found what it should not");
      benchmark::DoNotOptimize(read.circuit.automaton.get());
    }
    wall += seconds_since(start);
    cpu += cpu_seconds() - cpu_start;
  }
  const double ours = wall / static_cast<double>(state.iterations());
  const double ours_cpu = cpu / static_cast<double>(state.iterations());
  const double peer = peer_read_seconds(text);
  state.counters["seconds"] = ours;
  state.counters["cpu_s"] = ours_cpu;
  state.counters["limit_s"] = limit_seconds;
  state.counters["within"] = ours_cpu < limit_seconds ? 1 : 0;
  state.counters["peer_cpu_s"] = peer;
  state.counters["ratio"] = peer > 0 ? ours_cpu / peer : 0;
  state.counters["file_kb"] = static_cast<double>(text.size()) / 1024.0;
  std::printf("%s: CPU %.3f s per read (wall %.3f s), limit %.3f s: %s; peer CPU %.3f s, ratio %.2f\n",
              what, ours_cpu, ours, limit_seconds, ours_cpu < limit_seconds ? "within" : "OVER",
              peer, peer > 0 ? ours_cpu / peer : 0.0);
}

void BM_target_long_name(benchmark::State& state) {
  read_within(state, "100,000-character name", long_name_circuit(100000), 0.1,
              then::sort_finds_no_loop);
}
BENCHMARK(BM_target_long_name)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_target_many_tables(benchmark::State& state) {
  read_within(state, "100,000 tables", generated_circuit(100000), 1.0, then::sort_finds_no_loop);
}
BENCHMARK(BM_target_many_tables)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_target_wide_inputs(benchmark::State& state) {
  read_within(state, "1,200,000 inputs on one line", wide_inputs_circuit(1200000), 2.0,
              then::sort_finds_no_loop);
}
BENCHMARK(BM_target_wide_inputs)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_target_loop(benchmark::State& state) {
  read_within(state, "20,000-signal loop", loop_circuit(20000), 0.5, then::sort_finds_a_loop);
}
BENCHMARK(BM_target_loop)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
