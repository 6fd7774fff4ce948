// The symbolic engine on the ISCAS'89 circuits (all but s838, s1423 and s5378)
// and the MCNC circuits: always-true, always-false, exists-true, exists-false
// and backtrack on every output, each circuit read and traversed once, next to
// the peer's BDD reachability (berkeley-abc "read_blif F; strash; reach") on
// the same circuit in the same run.
//
//   bench_symbolic [benchmark options]   one benchmark per circuit
//   bench_symbolic --compare [name part] per circuit our time next to the
//                                        peer's, the ratio of the totals, our
//                                        verdicts against the peer's "pdr -a"
//                                        (bench/peer_pdr.h), and s641's 48
//                                        always-checks on their own, then the
//                                        large sets below
//   bench_symbolic --compare "" SECONDS  the same with that limit for the sets
//
// The large sets: the six large ISCAS'89 circuits and the AIGER files of the shared
// circuits folder (QUORVANE_SHARED_CIRCUITS_DIR, AIGER converted by the peer's
// "read_aiger; fold; write_blif"), always-true and always-false on every output. Each
// circuit gets one engine and two limits' worth of time for all its questions; the peer
// gets its "pdr -a" on the circuit and on a copy with negated outputs, one limit each.
// Printed per set: properties solved by each, disagreements, and the processor-time
// ratio on the circuits both solved whole.
//
// The peer's time is given three ways: the whole process (what a user waits
// for), the same less the start-up of an empty run, and the time it reports
// for its traversal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "netlist/sequential_netlist.h"
#include "automaton/b_automaton.h"
#include "bench/bench_circuits.h"
#include "bench/peer_pdr.h"
#include "blif/blif_read.h"
#include "symbolic/symbolic_engine.h"

namespace {

const std::string circuits_dir = QUORVANE_CIRCUITS_DIR;
// Circuits whose reachable states the engine is not asked to cover here.
const char* const left_out[] = {"iscas89/s838.blif", "iscas89/s1423.blif", "iscas89/s5378.blif"};

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

std::vector<std::string> circuit_files(const std::string& part) {
  std::vector<std::string> files;
  for (const char* folder : {"iscas89", "mcnc"}) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(circuits_dir + "/" + folder)) {
      const std::string file = std::string(folder) + "/" + entry.path().filename().string();
      if (entry.path().extension() != ".blif" || file.find(part) == std::string::npos) continue;
      if (std::find(std::begin(left_out), std::end(left_out), file) != std::end(left_out)) continue;
      names.push_back(file);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    files.insert(files.end(), names.begin(), names.end());
  }
  return files;
}

using bench_circuits::load;

const property_kind always_kinds[] = {property_kind::always_true, property_kind::always_false};
const property_kind all_kinds[] = {property_kind::always_true, property_kind::always_false,
                                   property_kind::exists_true, property_kind::exists_false,
                                   property_kind::always_false};  // the last for backtrack

struct our_run {
  bool read = false;
  long checks = 0;
  long undecided = 0;
  std::string states;
  long depth = 0;
  // By output name, one letter per kind asked: 'H' holds, 'F' fails, '?' unknown.
  std::map<std::string, std::string> verdicts;
};

// Reads the circuit and answers `kinds` on every output with one engine.
template <std::size_t N>
our_run run_ours(const std::string& path, const property_kind (&kinds)[N]) {
  our_run out;
  blif_circuit c = load(path);
  if (!c.ok()) return out;
  out.read = true;
  b_automaton& a = *c.automaton;
  const sequential_netlist netlist(a);
  symbolic_engine engine(netlist);
  const run_control unbounded;
  for (int k = 0; k < a.nb_outputs(); ++k) {
    std::string letters;
    for (property_kind kind : kinds) {
      const check_result r = engine.check(k, kind, unbounded);
      ++out.checks;
      if (r.verdict == verdict_kind::unknown) ++out.undecided;
      letters += r.verdict == verdict_kind::holds ? 'H' : r.verdict == verdict_kind::fails ? 'F' : '?';
    }
    out.verdicts[a.nom_output(k)] = letters;
  }
  out.states = engine.stats().reachable;
  out.depth = engine.stats().depth;
  return out;
}

struct peer_run {
  double seconds = 0;      // the whole process
  double cpu_seconds = 0;  // its processor time
  double own_seconds = 0;  // the time the peer reports
};

peer_run run_peer(const std::string& path) {
  peer_run out;
  const peer_pdr::command_run r =
      peer_pdr::run_command("berkeley-abc -c \"read_blif " + path + "; strash; reach\"");
  out.seconds = r.seconds;
  out.cpu_seconds = r.cpu_seconds;
  const std::string& text = r.text;
  double own = 0;
  const std::regex time_line("Time = +([0-9.]+) sec");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), time_line);
       it != std::sregex_iterator(); ++it)
    own += std::stod((*it)[1]);
  out.own_seconds = own;
  return out;
}

// Our five letters against the peer's four (backtrack answers always-false):
// the number of questions that differ, and the first of them.
long differences(const our_run& ours, const peer_pdr::verdicts& peer, std::string& first) {
  long differ = 0;
  for (const std::string& output : peer.outputs) {
    auto found = ours.verdicts.find(output);
    if (found == ours.verdicts.end()) continue;
    const std::string& p = peer.letters.at(output);
    const std::string expected = p + p[1];
    for (std::size_t i = 0; i < expected.size(); ++i)
      if (found->second[i] != expected[i]) {
        ++differ;
        if (first.empty()) first = output + " ours " + found->second + " peer " + expected;
      }
  }
  return differ;
}

const std::string shared_dir = QUORVANE_SHARED_CIRCUITS_DIR;

// The circuit in BLIF: itself, or an AIGER file converted by the peer into `work`.
std::string as_blif(const std::string& path, const std::filesystem::path& work) {
  if (std::filesystem::path(path).extension() != ".aig") return path;
  const std::string blif = (work / (std::filesystem::path(path).stem().string() + ".blif")).string();
  if (!std::filesystem::exists(blif)) {
    peer_pdr::run_command("berkeley-abc -c \"read_aiger " + path + "; fold; write_blif " + blif +
                          "\"");
    if (!std::filesystem::exists(blif)) return {};
    // The peer names the model after the file's path, slashes and all: a plain name instead.
    const std::string text = std::regex_replace(
        peer_pdr::read_text(blif), std::regex("\\.model [^\\n]*"),
        ".model " + std::filesystem::path(path).stem().string(), std::regex_constants::format_first_only);
    std::ofstream(blif) << text;
  }
  return blif;
}

struct set_totals {
  long properties = 0, ours = 0, peer = 0, disagreements = 0;
  double both_ours_cpu = 0, both_peer_cpu = 0;
};

// Always-true and always-false on every output of `blif` within 2·limit seconds for the
// whole circuit, next to the peer's two pdr runs of `limit` seconds each.
// With `safety_only`, always-false alone: the outputs of the AIGER files are bad-state signals.
void compare_large(const std::string& name, const std::string& blif, int limit, bool safety_only,
                   set_totals& t) {
  const double cpu_start = peer_pdr::own_cpu_seconds();
  blif_circuit c = load(blif);
  long properties = 0, ours_solved = 0, peer_solved = 0, differ = 0;
  const peer_pdr::verdicts pdr = peer_pdr::pdr_verdicts(blif, limit);
  std::map<std::string, std::string> letters;
  if (c.ok()) {
    b_automaton& a = *c.automaton;
    const sequential_netlist netlist(a);
    symbolic_engine engine(netlist);
    run_control control;
    control.deadline = clock_type::now() + std::chrono::seconds(2 * limit);
    for (int k = 0; k < a.nb_outputs(); ++k)
      for (property_kind kind : always_kinds) {
        if (safety_only && kind == property_kind::always_true) {
          letters[a.nom_output(k)] += '?';
          continue;
        }
        const check_result r = engine.check(k, kind, control);
        letters[a.nom_output(k)] +=
            r.verdict == verdict_kind::holds ? 'H' : r.verdict == verdict_kind::fails ? 'F' : '?';
      }
  }
  const double ours_cpu = peer_pdr::own_cpu_seconds() - cpu_start;
  for (const std::string& output : pdr.outputs) {
    const std::string mine = letters.count(output) ? letters[output] : "??";
    const std::string& p = pdr.letters.at(output);
    for (std::size_t i = safety_only ? 1 : 0; i < 2; ++i) {
      ++properties;
      // Without a whole run the peer decided only the outputs it found a run to.
      const bool peer_knows = pdr.decided || p[i] == 'F';
      if (mine[i] != '?') ++ours_solved;
      if (peer_knows) ++peer_solved;
      if (mine[i] != '?' && peer_knows && mine[i] != p[i]) ++differ;
    }
  }
  const bool both_whole = ours_solved == properties && peer_solved == properties;
  t.properties += properties;
  t.ours += ours_solved;
  t.peer += peer_solved;
  t.disagreements += differ;
  if (both_whole) {
    t.both_ours_cpu += ours_cpu;
    t.both_peer_cpu += pdr.cpu_seconds;
  }
  std::cout << std::left << std::setw(28) << name << std::right << std::setw(6) << properties
            << std::setw(8) << ours_solved << std::setw(8) << peer_solved << std::fixed
            << std::setprecision(2) << std::setw(10) << ours_cpu << std::setw(10) << pdr.cpu_seconds
            << "  " << (c.ok() ? "" : "unread ") << (differ ? std::to_string(differ) + " differ" : "")
            << std::endl;
}

void compare_large_sets(int limit) {
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "bench_symbolic_aiger";
  std::filesystem::create_directories(work);
  std::vector<std::pair<std::string, std::vector<std::string>>> sets = {{"large ISCAS'89", {}},
                                                                        {"AIGER", {}}};
  for (const char* name : {"s9234", "s13207", "s15850", "s35932", "s38417", "s38584"})
    sets[0].second.push_back(shared_dir + "/iscas89/" + name + ".blif");
  if (std::filesystem::exists(shared_dir + "/aiger")) {
    for (const auto& entry : std::filesystem::directory_iterator(shared_dir + "/aiger"))
      if (entry.path().extension() == ".aig") sets[1].second.push_back(entry.path().string());
    std::sort(sets[1].second.begin(), sets[1].second.end());
  }
  for (const auto& [set, files] : sets) {
    std::cout << "\n" << set
              << (set == "AIGER" ? ", always-false" : ", always-true and always-false")
              << " on every output, limit " << limit
              << " s (peer: pdr -a per run; ours: twice that per circuit)\n"
              << std::left << std::setw(28) << "circuit" << std::right << std::setw(6) << "props"
              << std::setw(8) << "ours" << std::setw(8) << "peer" << std::setw(10) << "ours cpu"
              << std::setw(10) << "peer cpu\n";
    set_totals t;
    for (const std::string& file : files) {
      const std::string blif = as_blif(file, work);
      if (blif.empty()) {
        std::cout << file << ": not converted\n";
        continue;
      }
      compare_large(std::filesystem::path(file).filename().string(), blif, limit, set == "AIGER",
                    t);
    }
    std::cout << set << ": " << t.properties << " properties, solved by us " << t.ours
              << ", by the peer " << t.peer << ", disagreements " << t.disagreements
              << "; processor time on the circuits both solved whole: ours " << t.both_ours_cpu
              << " s, peer " << t.both_peer_cpu << " s, ratio "
              << (t.both_peer_cpu > 0 ? t.both_ours_cpu / t.both_peer_cpu : 0) << '\n';
  }
}

int compare(const std::string& part) {
  constexpr int peer_pdr_seconds = 120;
  const double startup = peer_pdr::startup_seconds();
  double ours_total = 0, peer_total = 0, peer_own_total = 0, ours_cpu = 0, peer_cpu = 0;
  long checks = 0, undecided = 0, disagreements = 0, peer_undecided = 0, circuits = 0;
  std::cout << "peer start-up (an empty run): " << std::fixed << std::setprecision(3) << startup
            << " s per process, taken off the peer's time in 'peer-su'\n";
  std::cout << std::left << std::setw(22) << "circuit" << std::right << std::setw(7) << "checks"
            << std::setw(10) << "states" << std::setw(7) << "depth" << std::setw(10) << "ours s"
            << std::setw(10) << "peer s" << std::setw(10) << "peer-su" << std::setw(12)
            << "peer own s" << "  verdicts against pdr\n";
  for (const std::string& file : circuit_files(part)) {
    const std::string path = circuits_dir + "/" + file;
    const auto start = clock_type::now();
    const double cpu_start = peer_pdr::own_cpu_seconds();
    const our_run ours = run_ours(path, all_kinds);
    const double our_seconds = seconds_since(start);
    ours_cpu += peer_pdr::own_cpu_seconds() - cpu_start;
    const peer_run peer = run_peer(path);
    const peer_pdr::verdicts pdr = peer_pdr::pdr_verdicts(path, peer_pdr_seconds);
    std::string first;
    const long differ = pdr.decided ? differences(ours, pdr, first) : 0;
    ++circuits;
    ours_total += our_seconds;
    peer_total += peer.seconds;
    peer_cpu += peer.cpu_seconds;
    peer_own_total += peer.own_seconds;
    checks += ours.checks;
    undecided += ours.undecided + (ours.read ? 0 : 1);
    disagreements += differ;
    peer_undecided += pdr.decided ? 0 : 1;
    std::cout << std::left << std::setw(22) << file << std::right << std::setw(7) << ours.checks
              << std::setw(10) << (ours.read ? ours.states : "unread") << std::setw(7) << ours.depth
              << std::fixed << std::setprecision(3) << std::setw(10) << our_seconds << std::setw(10)
              << peer.seconds << std::setw(10) << std::max(0.0, peer.seconds - startup)
              << std::setw(12) << peer.own_seconds << "  "
              << (!pdr.decided ? "peer undecided"
                  : differ == 0 ? "equal"
                                : std::to_string(differ) + " differ: " + first)
              << (ours.undecided ? ", " + std::to_string(ours.undecided) + " undecided" : "")
              << '\n';
  }
  const double peer_less_startup = std::max(0.0, peer_total - static_cast<double>(circuits) * startup);
  std::cout << "checks " << checks << ", undecided " << undecided << ", differing from pdr "
            << disagreements << ", circuits pdr left undecided " << peer_undecided << '\n';
  std::cout << "total: ours " << ours_total << " s, peer " << peer_total << " s (processes), "
            << peer_less_startup << " s (less start-up), " << peer_own_total
            << " s (its own count)\n";
  std::cout << "ratio ours/peer: " << std::setprecision(3)
            << (peer_total > 0 ? ours_total / peer_total : 0) << " (processes), "
            << (peer_less_startup > 0 ? ours_total / peer_less_startup : 0) << " (less start-up), "
            << (peer_own_total > 0 ? ours_total / peer_own_total : 0) << " (its own count)\n";
  std::cout << "processor time: ours " << ours_cpu << " s, peer processes " << peer_cpu
            << " s; ratio " << (peer_cpu > 0 ? ours_cpu / peer_cpu : 0) << '\n';

  const auto start = clock_type::now();
  const our_run s641 = run_ours(circuits_dir + "/iscas89/s641.blif", always_kinds);
  std::cout << "s641: " << s641.checks << " always-checks in " << seconds_since(start) << " s\n";
  return undecided == 0 && disagreements == 0 && peer_undecided == 0 ? 0 : 1;
}

void every_question(benchmark::State& state, const std::string& path) {
  long undecided = 0;
  for (auto _ : state) undecided = run_ours(path, all_kinds).undecided;
  state.counters["undecided"] = static_cast<double>(undecided);
}

void s641_always(benchmark::State& state) {
  for (auto _ : state) run_ours(circuits_dir + "/iscas89/s641.blif", always_kinds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--compare") {
    const int status = compare(argc >= 3 ? argv[2] : "");
    compare_large_sets(argc >= 4 ? std::max(1, std::atoi(argv[3])) : 60);
    return status;
  }
  for (const std::string& file : circuit_files("")) {
    const std::string path = circuits_dir + "/" + file;
    benchmark::RegisterBenchmark(("symbolic/" + file).c_str(), every_question, path)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("symbolic/s641_always_checks", s641_always)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
