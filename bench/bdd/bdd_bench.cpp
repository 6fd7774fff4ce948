// Benchmarks of the BDD engine against BuDDy on the same workloads in the same
// run: n-queens 8 and 9, an adder's sum bits composed into a comparator, and
// breadth-first reachability (image by relational product and renaming) of a
// 16-bit counter and of s382.
// After the runs, the CPU time ratios (ours / peer) are printed. For steadier
// ratios on a busy machine, run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true (medians are then compared).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bdd_workloads.h"
#include "image_netlist.h"

namespace {

constexpr int adder_bits = 16;
constexpr int counter_bits = 16;

// The image workloads' circuits, by the name used in the benchmark's name.
const image_circuit& image_workload(const std::string& name) {
  static const image_netlist counter = image_netlist::counter(counter_bits);
  static const image_netlist s382 =
      image_netlist::from_blif(QUORVANE_CIRCUITS_DIR "/iscas89/s382.blif");
  return name == "s382" ? s382.circuit() : counter.circuit();
}

// Bytes per live node are measured at the end of a build that collects nothing,
// so that every byte held counts against a node that is still in use.
void record_nodes(benchmark::State& state, const quorvane_run& run, bool with_memory) {
  state.counters["live_nodes"] = static_cast<double>(run.live_nodes);
  if (with_memory && run.live_nodes != 0)
    state.counters["bytes_per_node"] = static_cast<double>(run.node_bytes) / run.live_nodes;
  state.counters["result"] = run.result;
}

void BM_queens_quorvane(benchmark::State& state) {
  quorvane_run run;
  for (auto _ : state) run = quorvane_queens(static_cast<int>(state.range(0)));
  record_nodes(state, run, true);
}
BENCHMARK(BM_queens_quorvane)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_adder_compose_quorvane(benchmark::State& state) {
  quorvane_run run;
  for (auto _ : state) run = quorvane_adder_compare(static_cast<int>(state.range(0)));
  record_nodes(state, run, false);  // collected after every step: few nodes stay live
}
BENCHMARK(BM_adder_compose_quorvane)->Arg(adder_bits)->Unit(benchmark::kMillisecond);

void BM_image_quorvane(benchmark::State& state, const char* circuit) {
  quorvane_run run;
  for (auto _ : state) run = quorvane_image_reach(&image_workload(circuit));
  record_nodes(state, run, false);
}
BENCHMARK_CAPTURE(BM_image_quorvane, counter16, "counter16")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_image_quorvane, s382, "s382")->Unit(benchmark::kMillisecond);

#ifdef QUORVANE_WITH_BUDDY
void BM_queens_buddy(benchmark::State& state) {
  double solutions = 0;
  for (auto _ : state) solutions = buddy_queens(static_cast<int>(state.range(0)));
  state.counters["result"] = solutions;
}
BENCHMARK(BM_queens_buddy)->Arg(8)->Arg(9)->Unit(benchmark::kMillisecond);

void BM_adder_compose_buddy(benchmark::State& state) {
  double count = 0;
  for (auto _ : state) count = buddy_adder_compare(static_cast<int>(state.range(0)));
  state.counters["result"] = count;
}
BENCHMARK(BM_adder_compose_buddy)->Arg(adder_bits)->Unit(benchmark::kMillisecond);

void BM_image_buddy(benchmark::State& state, const char* circuit) {
  double states = 0;
  for (auto _ : state) states = buddy_image_reach(&image_workload(circuit));
  state.counters["result"] = states;
}
BENCHMARK_CAPTURE(BM_image_buddy, counter16, "counter16")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_image_buddy, s382, "s382")->Unit(benchmark::kMillisecond);
#endif

// Console output as usual, plus the time per iteration of every run kept by name.
class ratio_reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      times_[r.benchmark_name()] = r.GetAdjustedCPUTime();
      auto result = r.counters.find("result");
      if (result != r.counters.end()) results_[r.benchmark_name()] = result->second.value;
    }
  }

  // CPU time: other programs on the machine slow both engines' wall time unevenly.
  void print_ratio(const std::string& workload, const std::string& arg) const {
    // With --benchmark_repetitions the medians are compared.
    const std::string ours = name("BM_" + workload + "_quorvane/" + arg);
    const std::string peer = name("BM_" + workload + "_buddy/" + arg);
    auto a = times_.find(ours);
    auto b = times_.find(peer);
    if (a == times_.end() || b == times_.end()) return;
    const bool same = results_.count(ours) && results_.count(peer) &&
                      results_.at(ours) == results_.at(peer);
    std::printf("ratio quorvane/buddy %s %s: %.2f (results %s)\n", workload.c_str(), arg.c_str(),
                a->second / b->second, same ? "agree" : "DIFFER");
  }

 private:
  std::string name(const std::string& run) const {
    return times_.count(run + "_median") ? run + "_median" : run;
  }

  std::map<std::string, double> times_;
  std::map<std::string, double> results_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ratio_reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratio("queens", "8");
  reporter.print_ratio("queens", "9");
  reporter.print_ratio("adder_compose", std::to_string(adder_bits));
  reporter.print_ratio("image", "counter16");
  reporter.print_ratio("image", "s382");
  benchmark::Shutdown();
  return 0;
}
