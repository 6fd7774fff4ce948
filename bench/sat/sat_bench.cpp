// The SAT engine on the ISCAS'89 circuits: always-true, always-false,
// exists-true and exists-false on every output, next to the peer's
// property-directed reachability (berkeley-abc "pdr -a") in the same run.
//
//   bench_sat [benchmark options]     one benchmark per circuit (all four
//                                     questions on every output)
//   bench_sat --compare [seconds [name part [folder]]]
//                                     prints per circuit our time and verdicts
//                                     next to the peer's, and the ratio of totals;
//                                     the folder of tests/circuits is iscas89
//                                     unless given (mcnc); then the two sets below
//   bench_sat --compare-large [seconds]  the six large ISCAS'89 circuits, always-true and
//                                     always-false on every output
//   bench_sat --compare-aiger [seconds]  the HWMCC'24 AIGER files (default 60 s)
//   bench_sat --file path [seconds]   our side alone on one circuit, with solver calls per s
//   (both from QUORVANE_SHARED_CIRCUITS_DIR: per set, properties decided by us and the
//   peer at the same limit, verdicts that differ, processor-time ratio; see sat_sets.h)
//
// The peer's verdicts and times come from bench/peer_pdr.h.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "netlist/sequential_netlist.h"
#include "automaton/b_automaton.h"
#include "bench/bench_circuits.h"
#include "bench/peer_pdr.h"
#include "bench/sat/sat_sets.h"
#include "blif/blif_read.h"
#include "sat/sat_check.h"

namespace {

std::string circuits_dir = std::string(QUORVANE_CIRCUITS_DIR) + "/iscas89";
constexpr int default_seconds = 120;  // per circuit, for us and for each peer run
constexpr int aiger_seconds = 60;

std::vector<std::string> circuit_names(const std::string& part) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(circuits_dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".blif" && name.find(part) != std::string::npos)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return names;
}

const std::vector<property_kind> kinds{property_kind::always_true, property_kind::always_false,
                                       property_kind::exists_true, property_kind::exists_false};

int compare(int limit_seconds, const std::string& part) {
  const double startup = peer_pdr::startup_seconds();
  double ours_total = 0, peer_total = 0, peer_own_total = 0, ours_cpu = 0, peer_cpu = 0;
  long properties = 0, undecided = 0, disagreements = 0, peer_runs = 0;
  std::cout << "peer start-up (an empty run): " << std::fixed << std::setprecision(3) << startup
            << " s per process, taken off the peer's time in 'peer-su'\n";
  std::cout << std::left << std::setw(8) << "circuit" << std::right << std::setw(5) << "outs"
            << std::setw(10) << "ours s" << std::setw(10) << "peer s" << std::setw(10) << "peer-su"
            << std::setw(12) << "peer own s" << std::setw(8) << "ratio" << "  verdicts\n";
  for (const std::string& name : circuit_names(part)) {
    const std::string path = circuits_dir + "/" + name;
    const sat_sets::our_side ours = sat_sets::run_ours(path, kinds, limit_seconds);
    const long ours_undecided = ours.properties - ours.solved;
    const peer_pdr::verdicts peer = peer_pdr::pdr_verdicts(path, limit_seconds);
    peer_runs += 2;

    long differ = 0;
    std::string first_difference;
    for (const std::string& output : peer.outputs) {
      auto found = ours.letters.find(output);
      if (found == ours.letters.end() || !peer.decided) continue;
      const std::string& expected = peer.letters.at(output);
      if (found->second != expected) {
        ++differ;
        if (first_difference.empty())
          first_difference = output + " ours " + found->second + " peer " + expected;
      }
    }
    const double peer_less_startup = std::max(0.0, peer.seconds - 2 * startup);
    properties += 4 * static_cast<long>(peer.outputs.size());
    undecided += ours_undecided;
    disagreements += differ;
    ours_total += ours.seconds;
    ours_cpu += ours.cpu_seconds;
    peer_total += peer.seconds;
    peer_cpu += peer.cpu_seconds;
    peer_own_total += peer.own_seconds;
    std::cout << std::left << std::setw(8) << name.substr(0, name.size() - 5) << std::right
              << std::setw(5) << peer.outputs.size() << std::fixed << std::setprecision(3)
              << std::setw(10) << ours.seconds << std::setw(10) << peer.seconds << std::setw(10)
              << peer_less_startup << std::setw(12) << peer.own_seconds << std::setw(8)
              << std::setprecision(2)
              << (peer_less_startup > 0 ? ours.seconds / peer_less_startup : 0.0) << "  "
              << (differ == 0 ? "equal" : std::to_string(differ) + " differ: " + first_difference)
              << (ours_undecided ? ", " + std::to_string(ours_undecided) + " undecided" : "")
              << (peer.decided ? "" : ", peer undecided")
              << (ours.bugs.empty() ? "" : ", INTERNAL ERRORS: " + ours.bugs) << '\n';
  }
  const double peer_less_startup = std::max(0.0, peer_total - static_cast<double>(peer_runs) * startup);
  std::cout << std::fixed << std::setprecision(3) << "total: " << properties << " properties, "
            << undecided << " undecided, " << disagreements << " verdicts differ\n"
            << "time: ours " << ours_total << " s; peer " << peer_total << " s as processes, "
            << peer_less_startup << " s less start-up, " << peer_own_total
            << " s its own count of the search\n"
            << "ratio ours/peer: " << std::setprecision(2)
            << (peer_total > 0 ? ours_total / peer_total : 0.0) << " (processes), "
            << (peer_less_startup > 0 ? ours_total / peer_less_startup : 0.0)
            << " (less start-up), " << (peer_own_total > 0 ? ours_total / peer_own_total : 0.0)
            << " (its own count; ours includes reading the circuit)\n"
            << "processor time: ours " << std::setprecision(3) << ours_cpu << " s, peer processes "
            << peer_cpu << " s, its own count " << peer_own_total << " s; ratio "
            << std::setprecision(2) << (peer_cpu > 0 ? ours_cpu / peer_cpu : 0.0)
            << " (processes), " << (peer_own_total > 0 ? ours_cpu / peer_own_total : 0.0)
            << " (its own count)\n";
  return undecided == 0 && disagreements == 0 ? 0 : 1;
}

void all_questions(benchmark::State& state, const std::string& name) {
  for (auto _ : state) {
    const sat_sets::our_side r = sat_sets::run_ours(circuits_dir + "/" + name, kinds, default_seconds);
    benchmark::DoNotOptimize(r.letters);
    state.counters["undecided"] = static_cast<double>(r.properties - r.solved);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string shared = QUORVANE_SHARED_CIRCUITS_DIR;
  const std::string mode = argc >= 2 ? argv[1] : "";
  const int asked = argc >= 3 ? std::atoi(argv[2]) : 0;
  if (mode == "--compare-large")
    return sat_sets::compare_large_iscas(shared + "/iscas89", asked > 0 ? asked : default_seconds);
  if (mode == "--file" && argc >= 3)
    return sat_sets::run_file(argv[2], argc >= 4 ? std::atoi(argv[3]) : aiger_seconds);
  if (mode == "--compare-aiger")
    return sat_sets::compare_aiger(shared + "/aiger", asked > 0 ? asked : aiger_seconds);
  if (mode == "--compare") {
    const int seconds = asked > 0 ? asked : default_seconds;
    if (argc >= 5) circuits_dir = std::string(QUORVANE_CIRCUITS_DIR) + "/" + argv[4];
    int status = compare(seconds, argc >= 4 ? argv[3] : "");
    status |= sat_sets::compare_large_iscas(shared + "/iscas89", seconds);
    status |= sat_sets::compare_aiger(shared + "/aiger", asked > 0 ? asked : aiger_seconds);
    return status;
  }
  for (const std::string& name : circuit_names(""))
    benchmark::RegisterBenchmark(("sat/" + name).c_str(), all_questions, name)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
