// The seven checks on the benchmark circuits: time, states explored per second
// and peak memory per circuit and check.
//
//   bench_checks [benchmark options]   runs the plan below
//   bench_checks --survey [seconds [name part [--no-exhaustive]]]
//                                      runs every check on output 0 of every
//                                      circuit of counts.tsv (whose file name
//                                      holds the given part) in a child process
//                                      with a time limit and prints a table;
//                                      the plan lists those that finish in time
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "blif/circuit_reading.h"
#include "check/check_facts.h"
#include "check/checks.h"

namespace {

const std::string circuits_dir = QUORVANE_CIRCUITS_DIR;
constexpr int default_survey_seconds = 60;  // "finishes within a minute"

// The checks in the order of the plan's letters; each is named by its command-line name.
const check_kind kinds[] = {
    check_kind::always_true,           check_kind::always_false,    check_kind::exists_true,
    check_kind::exists_false,          check_kind::backward_always_false,
    check_kind::exh_exists_true,       check_kind::exh_exists_false,
};

// Which checks finish within a minute on output 0 of which circuit (from --survey).
struct plan_entry {
  const char* circuit;
  const char* checks;  // one letter per check of `kinds`, '-' when it is left out
};
const plan_entry plan[] = {
#include "check_bench_plan.inc"
};

// Where the circuits measured here report: nowhere (the exhaustive checks trace
// every step).
const diag_sink& silent_sink() {
  static std::ofstream nowhere("/dev/null");
  static const diag_sink sink = [] {
    diag_sink silent;
    silent.stream = &nowhere;
    silent.quiet = true;
    return silent;
  }();
  return sink;
}

double peak_memory_mib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

blif_circuit load(const std::string& circuit) {
  std::ostringstream log;
  return read_circuit_file(circuits_dir + "/" + circuit, log, silent_sink()).circuit;
}

check_result run_once(check_kind kind, b_automaton* automaton) {
  std::list<std::string> outputs;
  for (int k = 0; k < automaton->nb_outputs(); ++k) outputs.push_back(automaton->nom_output(k));
  const std::string rst = "/tmp/quorvane_bench_check_" + std::to_string(getpid()) + ".rst";
  check_result result = run_property_check(kind, rst, automaton, outputs, 0);
  std::remove(rst.c_str());
  return result;
}

std::vector<std::string> survey_circuits() {
  std::ifstream counts(circuits_dir + "/counts.tsv");
  std::vector<std::string> files;
  std::string line;
  std::getline(counts, line);  // header
  while (std::getline(counts, line)) files.push_back(line.substr(0, line.find('\t')));
  return files;
}

// Figures of one check, measured in a child process of its own so that the
// peak memory is that of the check (and a check that runs too long can be stopped).
struct child_figures {
  std::string failure;  // empty on success: "TIMEOUT", "CRASHED", "not read", ...
  struct {
    double seconds = 0.0;
    long states = 0;
    long cases = 0;   // passes for the backward check
    int verdict = 0;  // 1 when the property holds
  } stats;
  double peak_mib = 0.0;
};

child_figures run_in_child(const std::string& circuit, check_kind kind, int limit) {
  child_figures figures;
  int channel[2];
  if (pipe(channel) != 0) {
    figures.failure = "pipe failed";
    return figures;
  }
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    if (limit > 0) alarm(static_cast<unsigned>(limit));
    blif_circuit c = load(circuit);
    std::ostringstream out;
    if (!c.ok()) {
      out << "not read";
    } else {
      const check_result s = run_once(kind, c.automaton.get());
      out << "ok " << s.seconds << ' ' << s.states << ' ' << (s.passes > 0 ? s.passes : s.cases)
          << ' ' << (s.verdict == verdict_kind::holds ? 1 : 0) << ' ' << peak_memory_mib();
    }
    std::string text = out.str();
    ssize_t written = write(channel[1], text.data(), text.size());
    _exit(written < 0 ? 1 : 0);
  }
  close(channel[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) {
    figures.failure = WTERMSIG(status) == SIGALRM ? "TIMEOUT" : "CRASHED";
    return figures;
  }
  std::istringstream in(result);
  std::string word;
  in >> word;
  if (word != "ok") {
    figures.failure = result.empty() ? "no answer" : result;
    return figures;
  }
  in >> figures.stats.seconds >> figures.stats.states >> figures.stats.cases >>
      figures.stats.verdict >> figures.peak_mib;
  return figures;
}

void bench_check(benchmark::State& state, std::string circuit, check_kind kind) {
  for (auto _ : state) {
    child_figures f = run_in_child(circuit, kind, 0);
    if (!f.failure.empty()) {
      state.SkipWithError(f.failure.c_str());
      return;
    }
    state.SetIterationTime(f.stats.seconds);
    state.counters["states"] = static_cast<double>(f.stats.states);
    state.counters["states_per_s"] =
        f.stats.seconds > 0 ? static_cast<double>(f.stats.states) / f.stats.seconds : 0.0;
    state.counters["cases"] = static_cast<double>(f.stats.cases);
    state.counters["peak_MiB"] = f.peak_mib;
    state.counters["verdict"] = f.stats.verdict;
  }
}

std::string survey_one(const std::string& circuit, check_kind kind, int limit) {
  child_figures f = run_in_child(circuit, kind, limit);
  if (!f.failure.empty()) return f.failure;
  std::ostringstream out;
  out << f.stats.seconds << "s states " << f.stats.states << " cases " << f.stats.cases
      << " verdict " << f.stats.verdict << " peak " << static_cast<long>(f.peak_mib) << "MiB";
  return out.str();
}

int survey(int limit, const std::string& only, bool with_exhaustive) {
  for (const std::string& circuit : survey_circuits()) {
    if (circuit.find(only) == std::string::npos) continue;
    bool exhaustive_timed_out = false;
    for (check_kind kind : kinds) {
      if (facts_of(kind).exhaustive && !with_exhaustive) continue;
      std::string outcome;
      if (facts_of(kind).exhaustive && exhaustive_timed_out) {
        outcome = "TIMEOUT (assumed: the other exhaustive check timed out)";
      } else {
        outcome = survey_one(circuit, kind, limit);
        exhaustive_timed_out = facts_of(kind).exhaustive && outcome == "TIMEOUT";
      }
      std::cout << circuit << '\t' << facts_of(kind).option << '\t' << outcome << std::endl;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--survey") == 0)
    return survey(argc >= 3 ? std::atoi(argv[2]) : default_survey_seconds, argc >= 4 ? argv[3] : "",
                  argc < 5 || std::strcmp(argv[4], "--no-exhaustive") != 0);
  for (const plan_entry& p : plan) {
    for (size_t k = 0; k < std::size(kinds) && p.checks[k] != '\0'; ++k) {
      if (p.checks[k] == '-') continue;
      std::string name = std::string("check/") + facts_of(kinds[k]).option + "/" + p.circuit;
      benchmark::RegisterBenchmark(name.c_str(), bench_check, std::string(p.circuit),
                                   kinds[k])
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime();
    }
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
