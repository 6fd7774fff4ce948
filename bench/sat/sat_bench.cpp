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
//                                     unless given (mcnc)
//
// The peer answers "always false" on the circuit and "always true" on a copy
// whose outputs are negated; both count a property as broken by a reachable
// output value, so "exists true" is the negation of "always false" and
// "exists false" that of "always true" for every output with a table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"
#include "bench/bench_circuits.h"
#include "blif/blif_read.h"
#include "sat/sat_check.h"

namespace {

std::string circuits_dir = std::string(QUORVANE_CIRCUITS_DIR) + "/iscas89";
constexpr int default_seconds = 120;  // per circuit, for us and for each peer run

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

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

using bench_circuits::load;

const property_kind kinds[] = {property_kind::always_true, property_kind::always_false,
                               property_kind::exists_true, property_kind::exists_false};

// Our verdicts by output name: one letter per kind, 'H' holds, 'F' fails, '?' unknown.
struct our_run {
  double seconds = 0;
  std::map<std::string, std::string> verdicts;
  long undecided = 0;
  std::string bugs;
};

our_run run_ours(const std::string& path, int limit_seconds) {
  our_run out;
  const auto start = clock_type::now();
  blif_circuit c = load(path);
  if (!c.ok()) {
    out.bugs = "cannot read " + path;
    return out;
  }
  b_automaton& a = *c.automaton;
  sat_params params;
  params.report_bug = [&](const std::string& what) { out.bugs += what + "\n"; };
  run_control control;
  control.deadline = start + std::chrono::seconds(limit_seconds);
  sat_engine engine(a, params);
  for (int k = 0; k < a.nb_outputs(); ++k) {
    std::string letters;
    for (property_kind kind : kinds) {
      const property_result r = engine.check(k, kind, control);
      letters += r.verdict == verdict_kind::holds ? 'H' : r.verdict == verdict_kind::fails ? 'F' : '?';
      if (r.verdict == verdict_kind::unknown) ++out.undecided;
    }
    out.verdicts[a.nom_output(k)] = letters;
  }
  out.seconds = seconds_since(start);
  return out;
}

// The names of the .outputs line(s) in file order: the peer numbers its outputs so.
std::vector<std::string> file_outputs(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream in(std::regex_replace(text, std::regex("\\\\\\r?\\n"), " "));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string w;
    words >> w;
    if (w != ".outputs") continue;
    while (words >> w) names.push_back(w);
  }
  return names;
}

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The circuit with every output negated, for the peer's "always true".
std::string negated_copy(const std::string& text, const std::vector<std::string>& outputs) {
  std::string joined = std::regex_replace(text, std::regex("\\\\\\r?\\n"), " ");
  std::istringstream in(joined);
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string w;
    words >> w;
    if (w == ".outputs") {
      out << ".outputs";
      for (const std::string& o : outputs) out << " negated_" << o;
      out << '\n';
    } else if (w == ".end") {
      for (const std::string& o : outputs) out << ".names " << o << " negated_" << o << "\n0 1\n";
      out << ".end\n";
    } else {
      out << line << '\n';
    }
  }
  return out.str();
}

// The peer's answer: for each output position, true when the output can be 1.
struct peer_run {
  double seconds = 0;       // the whole process
  double own_seconds = 0;   // the time the peer reports for its search
  std::set<int> asserted;
  long undecided = -1;
};

peer_run run_peer(const std::string& path, int limit_seconds) {
  peer_run out;
  const std::string command = "timeout " + std::to_string(limit_seconds) +
                              " berkeley-abc -c \"read_blif " + path + "; strash; pdr -a\" 2>&1";
  const auto start = clock_type::now();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  std::string text;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  pclose(pipe);
  out.seconds = seconds_since(start);
  std::smatch m;
  const std::regex asserted("Output +([0-9]+) was (trivially )?asserted");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), asserted); it != std::sregex_iterator(); ++it)
    out.asserted.insert(std::stoi((*it)[1]));
  if (std::regex_search(text, m, std::regex("Undecided = +([0-9]+)\\. +Time = +([0-9.]+)"))) {
    out.undecided = std::stol(m[1]);
    out.own_seconds = std::stod(m[2]);
  }
  return out;
}

int compare(int limit_seconds, const std::string& part) {
  const std::string work = std::filesystem::temp_directory_path() / "bench_sat";
  std::filesystem::create_directories(work);
  double ours_total = 0, peer_total = 0, peer_own_total = 0;
  long properties = 0, undecided = 0, disagreements = 0;
  std::cout << std::left << std::setw(8) << "circuit" << std::right << std::setw(5) << "outs"
            << std::setw(10) << "ours s" << std::setw(10) << "peer s" << std::setw(12)
            << "peer own s" << std::setw(8) << "ratio" << "  verdicts\n";
  for (const std::string& name : circuit_names(part)) {
    const std::string path = circuits_dir + "/" + name;
    const std::string text = read_text(path);
    const std::vector<std::string> outputs = file_outputs(text);
    const std::string negated = work + "/" + name;
    std::ofstream(negated) << negated_copy(text, outputs);

    our_run ours = run_ours(path, limit_seconds);
    peer_run can_be_one = run_peer(path, limit_seconds);
    peer_run can_be_zero = run_peer(negated, limit_seconds);
    const double peer_seconds = can_be_one.seconds + can_be_zero.seconds;
    const double peer_own = can_be_one.own_seconds + can_be_zero.own_seconds;

    long differ = 0;
    std::string first_difference;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      auto found = ours.verdicts.find(outputs[i]);
      if (found == ours.verdicts.end()) continue;
      const bool one = can_be_one.asserted.count(static_cast<int>(i)) != 0;
      const bool zero = can_be_zero.asserted.count(static_cast<int>(i)) != 0;
      const std::string expected = {zero ? 'F' : 'H', one ? 'F' : 'H', one ? 'H' : 'F', zero ? 'H' : 'F'};
      if (can_be_one.undecided != 0 || can_be_zero.undecided != 0) continue;
      if (found->second != expected) {
        ++differ;
        if (first_difference.empty())
          first_difference = outputs[i] + " ours " + found->second + " peer " + expected;
      }
    }
    properties += 4 * static_cast<long>(outputs.size());
    undecided += ours.undecided;
    disagreements += differ;
    ours_total += ours.seconds;
    peer_total += peer_seconds;
    peer_own_total += peer_own;
    std::cout << std::left << std::setw(8) << name.substr(0, name.size() - 5) << std::right
              << std::setw(5) << outputs.size() << std::fixed << std::setprecision(3)
              << std::setw(10) << ours.seconds << std::setw(10) << peer_seconds << std::setw(12)
              << peer_own << std::setw(8) << std::setprecision(2)
              << (peer_seconds > 0 ? ours.seconds / peer_seconds : 0.0) << "  "
              << (differ == 0 ? "equal" : std::to_string(differ) + " differ: " + first_difference)
              << (ours.undecided ? ", " + std::to_string(ours.undecided) + " undecided" : "")
              << (can_be_one.undecided != 0 || can_be_zero.undecided != 0 ? ", peer undecided" : "")
              << (ours.bugs.empty() ? "" : ", INTERNAL ERRORS: " + ours.bugs) << '\n';
  }
  std::cout << std::fixed << std::setprecision(3) << "total: " << properties << " properties, "
            << undecided << " undecided, " << disagreements << " verdicts differ; ours "
            << ours_total << " s, peer " << peer_total << " s (its own count " << peer_own_total
            << " s); ratio ours/peer " << std::setprecision(2)
            << (peer_total > 0 ? ours_total / peer_total : 0.0) << '\n';
  return undecided == 0 && disagreements == 0 ? 0 : 1;
}

void all_questions(benchmark::State& state, const std::string& name) {
  for (auto _ : state) {
    our_run r = run_ours(circuits_dir + "/" + name, default_seconds);
    benchmark::DoNotOptimize(r.verdicts);
    state.counters["undecided"] = static_cast<double>(r.undecided);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--compare") {
    const int seconds = argc >= 3 ? std::atoi(argv[2]) : default_seconds;
    if (argc >= 5) circuits_dir = std::string(QUORVANE_CIRCUITS_DIR) + "/" + argv[4];
    return compare(seconds > 0 ? seconds : default_seconds, argc >= 4 ? argv[3] : "");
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
