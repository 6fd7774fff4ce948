// Witnesses as waveform files: their layout, and every file that the batch
// program writes replayed step by step on the explicit-state reference.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <unistd.h>

#include "app/batch_options.h"
#include "app/batch_run.h"
#include "app/vcd_file.h"
#include "random_circuit.h"
#include "reference_model.h"

namespace fs = std::filesystem;

namespace {

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Inputs and outputs change when a period starts (10k), latches at the clock's rising edge
// (10k + 5), as flip-flops load; only changes are written.
TEST(VcdFile, LatchesChangeAtTheRisingEdgeInputsAtThePeriodStart) {
  trace_signals signals{{"a"}, {"s"}, {"y", "u"}, {}};
  circuit_trace trace;
  trace.steps.push_back({{0}, {1}, {1, literal_free}, {}});
  trace.steps.push_back({{1}, {1}, {0, literal_free}, {}});
  std::ostringstream out;
  write_vcd(out, "my-c.blif", signals, trace);
  EXPECT_EQ(out.str(),
            "$version quorvane 0.3.1 $end\n"
            "$comment witness of my-c.blif, 2 clocks $end\n"
            "$timescale 1ns $end\n"
            "$scope module my_c_blif $end\n"
            "$var wire 1 ! clock $end\n"
            "$scope module inputs $end\n$var wire 1 \" a $end\n$upscope $end\n"
            "$scope module latches $end\n$var wire 1 # s $end\n$upscope $end\n"
            "$scope module outputs $end\n$var wire 1 $ y $end\n$var wire 1 % u $end\n$upscope $end\n"
            "$upscope $end\n$enddefinitions $end\n"
            "#0\n$dumpvars\n0!\n1\"\n0#\n1$\nx%\n$end\n#5\n1!\n1#\n"
            "#10\n0!\n0$\n#15\n1!\n"
            "#20\n0!\n");
}

// One step of a waveform file: the value character of every signal by name,
// per scope ("inputs", "latches", "outputs").
using vcd_step = std::map<std::string, std::map<std::string, char>>;

// Reads the files write_vcd writes: a step's values are those just before the clock's
// rising edge (time 10k + 5), where the latches then take the next state.
std::vector<vcd_step> read_vcd(const std::string& text) {
  std::map<std::string, std::pair<std::string, std::string>> vars;  // id -> scope, name
  std::vector<vcd_step> steps;
  vcd_step current;
  std::vector<std::string> scopes;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    if (word == "$scope") {
      std::string kind, name;
      in >> kind >> name;
      scopes.push_back(name);
    } else if (word == "$upscope") {
      scopes.pop_back();
    } else if (word == "$var") {
      std::string type, width, id, name;
      in >> type >> width >> id >> name;
      vars[id] = {scopes.back(), name};
    } else if (word[0] == '#') {
      if (std::stol(word.substr(1)) % 10 == 5) steps.push_back(current);
    } else if (word[0] == '0' || word[0] == '1' || word[0] == 'x') {
      const auto found = vars.find(word.substr(1));
      if (found != vars.end()) current[found->second.first][found->second.second] = word[0];
    }
  }
  return steps;
}

char value_char(int v) { return v == reference::no_value ? 'x' : static_cast<char>('0' + v); }

// Follows the inputs and free signals of `steps` on the reference from its initial state and
// compares every latch and output; the last step must give `output` a value
// that `last_ok` accepts. Empty on success.
std::string replay_on_reference(const reference::machine& m, const reference::circuit& c,
                                const std::vector<vcd_step>& steps, const std::string& output,
                                const std::function<bool(char)>& last_ok) {
  if (steps.empty()) return "no step";
  std::uint32_t state = m.initial_state();
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const vcd_step& step = steps[k];
    const std::string where = "step " + std::to_string(k + 1) + ": ";
    for (std::size_t l = 0; l < c.latches.size(); ++l) {
      if (step.at("latches").at(c.latches[l].state) != value_char((state >> l) & 1u))
        return where + "latch " + c.latches[l].state + " differs";
    }
    const std::vector<reference::transition> transitions = m.transitions_from(state);
    const reference::transition* taken = nullptr;
    for (const reference::transition& t : transitions) {
      bool same = true;
      // The inputs scope shows the primary inputs and the signals no table defines.
      for (const std::string& in : m.free_variables()) {
        const auto shown = step.at("inputs").find(in);
        same = same && shown != step.at("inputs").end() && value_char(t.values.at(in)) == shown->second;
      }
      if (same) taken = &t;
    }
    if (taken == nullptr) return where + "inputs without a transition";
    for (const std::string& out : c.outputs) {
      if (step.at("outputs").at(out) != value_char(m.output_value(*taken, out)))
        return where + "output " + out + " differs";
    }
    state = taken->next_states.front();
  }
  if (!last_ok(steps.back().at("outputs").at(output))) return "the last step does not show the value";
  return {};
}

std::function<bool(char)> value_looked_for(const std::string& check) {
  if (check == "always-true") return [](char v) { return v != '1'; };
  if (check == "always-false" || check == "backtrack") return [](char v) { return v != '0'; };
  if (check.find("exists-true") != std::string::npos) return [](char v) { return v == '1'; };
  return [](char v) { return v == '0'; };
}

struct witness_tally {
  long replayed = 0;
  long circuits = 0;
};

// Runs `checks` on every output of `blif` with --vcd and replays every witness.
void check_witnesses(const std::string& label, const std::string& blif, const std::string& engine,
                     const std::vector<std::string>& checks, const fs::path& dir, witness_tally& tally) {
  SCOPED_TRACE(label + " " + engine);
  reference::circuit c;
  std::string error;
  ASSERT_TRUE(reference::parse_blif(blif, c, error)) << error;
  const reference::machine m(c);
  ++tally.circuits;
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string circuit = (dir / "c.blif").string();
  std::ofstream(circuit) << blif;
  std::vector<std::string> args = {"-q", "--no-progress", "--json", "--engine", engine,
                                   "--vcd", (dir / "w").string()};
  for (const std::string& check : checks) args.insert(args.end(), {"-c", check});
  args.push_back(circuit);
  batch_options options = parse_batch_options(args).options;
  std::ostringstream out, err;
  const int status = run_batch(options, out, err);
  ASSERT_NE(status, batch_error) << err.str();
  const std::regex line_pattern(
      "\"output\":\"([^\"]*)\",\"check\":\"([^\"]*)\",\"verdict\":\"([a-z]*)\".*\"witness\":(null|\"([^\"]*)\")");
  std::istringstream lines(out.str());
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    ASSERT_TRUE(std::regex_search(line, match, line_pattern)) << line;
    const std::string output = match[1], check = match[2], verdict = match[3];
    const bool exists = check.find("exists") != std::string::npos;
    const bool expected = verdict == (exists ? "holds" : "fails");
    ASSERT_EQ(match[4] != "null", expected) << line;
    if (!expected) continue;
    const std::string replay = replay_on_reference(m, c, read_vcd(read_text(match[5])), output,
                                                   value_looked_for(check));
    EXPECT_EQ(replay, "") << line;
    ++tally.replayed;
  }
}

TEST(VcdWitness, EveryWitnessReplaysOnTheReference) {
  const fs::path dir = fs::temp_directory_path() / ("quorvane vcd witness " + std::to_string(getpid()));
  witness_tally tally;
  // The backward check of the explicit engine reports passes: its waveform is
  // asked of another engine. Signals that no table defines are in the free
  // example and in many random circuits.
  const std::vector<std::string> all = {"always-true",     "always-false",     "exists-true",
                                        "exists-false",    "exh-exists-true",  "exh-exists-false",
                                        "backtrack"};
  const std::vector<std::string> quick = {"always-true", "always-false", "exists-true",
                                          "exists-false", "backtrack"};
  for (const char* engine : {"explicit", "symbolic", "sat"}) {
    for (const char* example : {"code_lock", "mod5_counter", "arbiter", "traffic_light"}) {
      check_witnesses(example, read_text(std::string(QUORVANE_EXAMPLES) + "/" + example + ".blif"),
                      engine, all, dir, tally);
    }
    check_witnesses("free signals",
                    ".model f\n.inputs a\n.outputs y\n.latch n s 0\n.names a s w y\n111 1\n"
                    ".names s n2\n1 1\n.end\n",
                    engine, quick, dir, tally);
    for (std::uint32_t seed = 1; seed <= 40; ++seed)
      check_witnesses("random " + std::to_string(seed), reference::random_blif(seed), engine, quick,
                      dir, tally);
  }
  fs::remove_all(dir);
  EXPECT_GE(tally.circuits, 100);
  EXPECT_GE(tally.replayed, 300);
  std::cout << tally.replayed << " witnesses of " << tally.circuits << " circuits replayed\n";
}

}  // namespace
