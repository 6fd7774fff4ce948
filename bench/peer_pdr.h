// The peer's verdicts for the engine benchmarks: berkeley-abc's property-directed
// reachability ("read_blif F; strash; pdr -a -T limit") on the circuit answers "can the
// output be 1", and on a copy whose outputs are negated "can it be 0". From
// those two every forward question follows for an output with a table:
// always-true fails exactly when it can be 0, always-false when it can be 1,
// exists-true holds when it can be 1, exists-false when it can be 0.
//
// The peer runs as a process of its own; its time is given four ways: the
// whole process, the process less the start-up of an empty run measured in the
// same run (what reading, hashing and the search cost), the processor time of
// the process (user and system, which a loaded machine does not inflate), and
// the search time the peer reports itself (processor time too).
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace peer_pdr {

using clock_type = std::chrono::steady_clock;

inline double seconds_since(clock_type::time_point start) {
  return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Processor time (user and system) of the finished child processes so far.
inline double children_cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Processor time of this process so far (the engines run on one thread).
inline double own_cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Output of a shell command (standard error included), its wall and processor time.
struct command_run {
  std::string text;
  double seconds = 0;
  double cpu_seconds = 0;
};

inline command_run run_command(const std::string& command) {
  command_run out;
  const auto start = clock_type::now();
  const double cpu_start = children_cpu_seconds();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) out.text += buffer;
  pclose(pipe);
  out.seconds = seconds_since(start);
  out.cpu_seconds = children_cpu_seconds() - cpu_start;
  return out;
}

// Wall time of a peer process that does nothing: the smallest of three runs.
inline double startup_seconds() {
  double best = 1e9;
  for (int i = 0; i < 3; ++i)
    best = std::min(best, run_command("berkeley-abc -c \"quit\"").seconds);
  return best;
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The names of the .outputs line(s) in file order: the peer numbers its outputs so.
inline std::vector<std::string> file_outputs(const std::string& text) {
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

// The circuit with every output negated, for the peer's "can it be 0".
inline std::string negated_copy(const std::string& text, const std::vector<std::string>& outputs) {
  std::istringstream in(std::regex_replace(text, std::regex("\\\\\\r?\\n"), " "));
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

// One pdr run: the output positions it found a run to, how many it proved, and its times.
struct pdr_run {
  double seconds = 0;      // the whole process
  double cpu_seconds = 0;  // its processor time
  double own_seconds = 0;  // the time the peer reports for its search
  std::set<int> asserted;
  long proved = 0;
  long undecided = -1;     // -1: no summary line (the process was stopped, or refused)
};

// `pdr -a` with its own time limit on the circuit that `read` loads (the peer's commands up
// to and including strash); the process is stopped if it overruns the limit by half a minute.
inline pdr_run run_pdr_after(const std::string& read, int limit_seconds) {
  pdr_run out;
  const command_run r =
      run_command("timeout " + std::to_string(limit_seconds + 30) + " berkeley-abc -c \"" + read +
                  "; pdr -a -T " + std::to_string(limit_seconds) + "\"");
  out.seconds = r.seconds;
  out.cpu_seconds = r.cpu_seconds;
  const std::regex asserted("Output +([0-9]+) was (trivially )?asserted");
  for (auto it = std::sregex_iterator(r.text.begin(), r.text.end(), asserted);
       it != std::sregex_iterator(); ++it)
    out.asserted.insert(std::stoi((*it)[1]));
  std::smatch m;
  if (std::regex_search(r.text, m, std::regex("Proved = +([0-9]+)\\. +Disproved = +[0-9]+\\. +"
                                              "Undecided = +([0-9]+)\\. +Time = +([0-9.]+)"))) {
    out.proved = std::stol(m[1]);
    out.undecided = std::stol(m[2]);
    out.own_seconds = std::stod(m[3]);
  } else if (std::regex_search(r.text, std::regex("Property proved"))) {
    out.proved = 1, out.undecided = 0;
  }
  return out;
}

inline pdr_run run_pdr(const std::string& path, int limit_seconds) {
  return run_pdr_after("read_blif " + path + "; strash", limit_seconds);
}

// The peer's answers on one circuit, by output name: one letter per question of
// always-true, always-false, exists-true, exists-false ('H' holds, 'F' fails).
struct verdicts {
  bool decided = false;  // both runs ended with every output decided
  double seconds = 0, cpu_seconds = 0, own_seconds = 0;
  std::vector<std::string> outputs;  // in file order
  std::map<std::string, std::string> letters;
};

inline verdicts pdr_verdicts(const std::string& path, int limit_seconds) {
  verdicts out;
  const std::string text = read_text(path);
  out.outputs = file_outputs(text);
  const std::filesystem::path work = std::filesystem::temp_directory_path() / "bench_peer_pdr";
  std::filesystem::create_directories(work);
  const std::string negated = (work / std::filesystem::path(path).filename()).string();
  std::ofstream(negated) << negated_copy(text, out.outputs);

  const pdr_run can_be_one = run_pdr(path, limit_seconds);
  const pdr_run can_be_zero = run_pdr(negated, limit_seconds);
  out.seconds = can_be_one.seconds + can_be_zero.seconds;
  out.cpu_seconds = can_be_one.cpu_seconds + can_be_zero.cpu_seconds;
  out.own_seconds = can_be_one.own_seconds + can_be_zero.own_seconds;
  out.decided = can_be_one.undecided == 0 && can_be_zero.undecided == 0;
  for (std::size_t i = 0; i < out.outputs.size(); ++i) {
    const bool one = can_be_one.asserted.count(static_cast<int>(i)) != 0;
    const bool zero = can_be_zero.asserted.count(static_cast<int>(i)) != 0;
    out.letters[out.outputs[i]] = {zero ? 'F' : 'H', one ? 'F' : 'H', one ? 'H' : 'F',
                                   zero ? 'H' : 'F'};
  }
  return out;
}

}  // namespace peer_pdr
