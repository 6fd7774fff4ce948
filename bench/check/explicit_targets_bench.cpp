// The forward checks against their cost targets, each check in a child process
// of its own so that its processor time and peak memory are its own:
//   check/<circuit>/<check>   explored states per processor second of the check,
//                             and the peak memory it added per explored state
//                             (the run of median time among five)
//   counter_scaling           processor time of the check per 4 times more
//                             states, counters of 10 to 16 bits (median times)
//   peer_total                processor time of whole runs (read + check) over
//                             the peer set, next to the peer's BDD reachability
//                             (berkeley-abc -c "read_blif F; strash; reach") on
//                             the same files, and the ratio of the totals
// Counters and shift registers are written as BLIF files into a temporary
// folder, so that both programs read the same text.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "blif/circuit_reading.h"
#include "check/checks.h"

namespace {

const std::string circuits_dir = QUORVANE_CIRCUITS_DIR;

std::string work_dir() {
  static const std::string dir = [] {
    std::string d = "/tmp/quorvane_explicit_bench_" + std::to_string(getpid());
    mkdir(d.c_str(), 0755);
    return d;
  }();
  return dir;
}

// Binary counter with an enable input; the output is 1 when every bit and the enable are.
std::string counter_file(int bits) {
  std::string path = work_dir() + "/counter" + std::to_string(bits) + ".blif";
  std::ofstream out(path);
  out << ".model counter" << bits << "\n.inputs en\n.outputs o\n";
  for (int k = 0; k < bits; ++k) out << ".latch n" << k << " s" << k << " 0\n";
  for (int k = 0; k < bits; ++k) {
    std::string carry_in = k == 0 ? "en" : "c" + std::to_string(k - 1);
    out << ".names " << carry_in << " s" << k << " c" << k << "\n11 1\n";
    out << ".names " << carry_in << " s" << k << " n" << k << "\n10 1\n01 1\n";
  }
  out << ".names c" << bits - 1 << " o\n1 1\n.end\n";
  return path;
}

// Shift register with a serial input; the output is 1 when every bit is.
std::string shift_file(int bits) {
  std::string path = work_dir() + "/shift" + std::to_string(bits) + ".blif";
  std::ofstream out(path);
  out << ".model shift" << bits << "\n.inputs d\n.outputs o\n";
  for (int k = 0; k < bits; ++k) out << ".latch n" << k << " s" << k << " 0\n";
  out << ".names d n0\n1 1\n";
  for (int k = 1; k < bits; ++k) out << ".names s" << k - 1 << " n" << k << "\n1 1\n";
  out << ".names";
  for (int k = 0; k < bits; ++k) out << " s" << k;
  out << " o\n" << std::string(static_cast<std::size_t>(bits), '1') << " 1\n.end\n";
  return path;
}

std::string iscas(const char* name) { return circuits_dir + "/iscas89/" + name + ".blif"; }

double process_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

struct figures {
  bool ok = false;
  long states = 0;
  double check_seconds = 0;  // processor time of the check alone
  double run_seconds = 0;    // processor time of the whole child: read and check
  long added_kib = 0;        // peak resident memory beyond what the read circuit held
};

double rusage_seconds(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Reads `file` and runs one check on output 0 in a child process.
figures run_check(const std::string& file, check_kind kind) {
  figures f;
  int channel[2];
  if (pipe(channel) != 0) return f;
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::ostringstream log, messages, out;
    diag_sink quiet;  // the circuit's messages are not what is measured
    quiet.stream = &messages;
    quiet.quiet = true;
    const blif_circuit c = read_circuit_file(file, log, quiet).circuit;
    if (c.ok()) {
      std::list<std::string> outputs;
      for (int k = 0; k < c.automaton->nb_outputs(); ++k)
        outputs.push_back(c.automaton->nom_output(k));
      std::ofstream("/proc/self/clear_refs") << "5";  // peak := current
      const long before = status_kib("VmRSS:");
      const double start = process_seconds();
      const std::string rst = work_dir() + "/child" + std::to_string(getpid()) + ".rst";
      const check_result s = run_property_check(kind, rst, c.automaton.get(), outputs, 0);
      const double seconds = process_seconds() - start;
      std::remove(rst.c_str());
      out << "ok " << s.states << ' ' << seconds << ' ' << status_kib("VmHWM:") - before;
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
  rusage usage{};
  wait4(child, &status, 0, &usage);
  std::istringstream in(result);
  std::string word;
  in >> word;
  if (word != "ok" || !WIFEXITED(status)) return f;
  in >> f.states >> f.check_seconds >> f.added_kib;
  f.run_seconds = rusage_seconds(usage);
  f.ok = true;
  return f;
}

// Processor time of the peer's reachability on `file`; negative when it cannot run.
double peer_seconds(const std::string& file) {
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::string script = "read_blif " + file + "; strash; reach";
    execlp("berkeley-abc", "berkeley-abc", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return -1;
  return rusage_seconds(usage);
}

// The run of median processor time among `runs` runs of the same check: the machine is
// shared, and one run of a few milliseconds can lose its slice to another process.
figures median_run(const std::string& file, check_kind kind, int runs) {
  std::vector<figures> all;
  for (int k = 0; k < runs; ++k) {
    all.push_back(run_check(file, kind));
    if (!all.back().ok) return all.back();
  }
  std::sort(all.begin(), all.end(),
            [](const figures& a, const figures& b) { return a.check_seconds < b.check_seconds; });
  return all[all.size() / 2];
}

void report(benchmark::State& state, const figures& f) {
  state.SetIterationTime(f.check_seconds);
  state.counters["states"] = static_cast<double>(f.states);
  state.counters["states_per_cpu_s"] = f.check_seconds > 0 ? f.states / f.check_seconds : 0;
  state.counters["bytes_per_state"] =
      f.states > 0 ? 1024.0 * static_cast<double>(f.added_kib) / static_cast<double>(f.states) : 0;
}

// Runs of each check per measure, and of each counter size in counter_scaling. A ratio of
// two medians needs many runs on both sides: with five, one run slowed by another process
// on this shared machine moved the growth by a fifth. Fifteen runs of every size take
// about two seconds.
constexpr int check_runs = 5;
constexpr int scaling_runs = 15;

void bench_check(benchmark::State& state, std::string file, check_kind kind) {
  for (auto _ : state) {
    figures f = median_run(file, kind, check_runs);
    if (!f.ok) {
      state.SkipWithError("the check did not run");
      return;
    }
    report(state, f);
  }
}

// Check time per 4 times more states, from 10 to 16 bits: constant cost per state gives 4.
// Each size's time is the median of several runs, taken in turns over the sizes so that a
// change of load on the machine meets every size alike.
void bench_counter_scaling(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> files;
    for (int bits = 10; bits <= 16; bits += 2) files.push_back(counter_file(bits));
    std::vector<std::vector<double>> seconds(files.size());
    for (int run = 0; run < scaling_runs; ++run) {
      for (std::size_t k = 0; k < files.size(); ++k) {
        figures f = run_check(files[k], check_kind::always_false);
        if (!f.ok) {
          state.SkipWithError("a check did not run");
          return;
        }
        seconds[k].push_back(f.check_seconds);
      }
    }
    double total = 0, worst = 0, before = 0;
    for (std::size_t k = 0; k < files.size(); ++k) {
      std::sort(seconds[k].begin(), seconds[k].end());
      const double median = seconds[k][seconds[k].size() / 2];
      total += median;
      if (k > 0) {
        const double growth = median / before;
        state.counters["x" + std::to_string(10 + 2 * k)] = growth;
        worst = std::max(worst, growth);
      }
      before = median;
    }
    state.SetIterationTime(total);
    state.counters["worst_growth"] = worst;
  }
}

struct peer_entry {
  std::string file;
  check_kind kind;
};

void bench_peer_total(benchmark::State& state) {
  const std::vector<peer_entry> set = {
      {iscas("s208"), check_kind::always_false}, {iscas("s382"), check_kind::always_false},
      {iscas("s444"), check_kind::always_true},  {iscas("s444"), check_kind::always_false},
      {counter_file(14), check_kind::always_false}, {shift_file(18), check_kind::always_false}};
  for (auto _ : state) {
    double ours = 0, peer = 0;
    for (const peer_entry& e : set) {
      figures f = run_check(e.file, e.kind);
      double p = peer_seconds(e.file);
      if (!f.ok || p < 0) {
        state.SkipWithError(!f.ok ? "a check did not run" : "berkeley-abc did not run");
        return;
      }
      ours += f.run_seconds;
      peer += p;
    }
    state.SetIterationTime(ours);
    state.counters["ours_s"] = ours;
    state.counters["peer_s"] = peer;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  struct named {
    const char* name;
    std::string file;
  };
  const std::vector<named> targets = {{"s382", iscas("s382")},
                                      {"counter14", counter_file(14)},
                                      {"shift18", shift_file(18)}};
  for (const named& t : targets) {
    std::string name = std::string("check/") + t.name + "/always_false";
    benchmark::RegisterBenchmark(name.c_str(), bench_check, t.file, check_kind::always_false)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
  }
  benchmark::RegisterBenchmark("counter_scaling", bench_counter_scaling)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("peer_total", bench_peer_total)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(work_dir());  // the circuits written for this run
  return 0;
}
