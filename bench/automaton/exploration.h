// Breadth-first exploration of the reachable states with the symbolic step, as the forward
// checks run it, with the figures every benchmark of this folder reports.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"

// Peak resident memory since the last reset, in MiB. Memory that earlier benchmarks of the
// same process left with the allocator counts too: run one benchmark per process (with
// --benchmark_filter) for the figure of one exploration alone.
inline double peak_rss_mib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

inline void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Processor time of this thread, in seconds: the machine may be shared while benchmarking.
inline double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Explores at most `max_states` states; returns the number explored in the last iteration.
inline long explore(benchmark::State& run, b_automaton& a, long max_states) {
  bddpp_manager& m = *a.manager_associe();
  long states = 0, cases_seen = 0;
  double step_seconds = 0;
  reset_peak_rss();
  for (auto _ : run) {
    states = cases_seen = 0;
    step_seconds = 0;
    bdd init = a.bdd_etat_init();
    bdd reached = init;
    std::deque<bdd> queue{init};
    std::vector<b_autom_case> cases;
    while (!queue.empty() && states < max_states) {
      bdd s = queue.front();
      queue.pop_front();
      ++states;
      double start = thread_seconds();
      cases_seen += a.evaluation_etats_suivants(s, cases);
      step_seconds += thread_seconds() - start;
      for (const b_autom_case& k : cases) {
        if (m.Bdd_imply(k.next, reached)) continue;
        reached = m.Bdd_or(reached, k.next);
        queue.push_back(k.next);
      }
    }
  }
  run.counters["states"] = static_cast<double>(states);
  run.counters["states_per_s"] = benchmark::Counter(static_cast<double>(states),
                                                    benchmark::Counter::kIsIterationInvariantRate);
  // States per second of processor time spent in the symbolic step alone.
  run.counters["step_states_per_s"] = static_cast<double>(states) / step_seconds;
  run.counters["cases_per_state"] = static_cast<double>(cases_seen) / static_cast<double>(states);
  run.counters["peak_rss_MiB"] = peak_rss_mib();
  run.counters["live_nodes"] = static_cast<double>(m.Engine_stats().live_nodes);
  return states;
}
