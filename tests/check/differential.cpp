/*
 * Reads one BLIF text twice, into the explicit-state reference machine and through the circuit
 * reader, then runs the checks on each output and compares the two sides. A verdict is compared
 * with a predicate on the reference's summary of the output, and the paths of a report are read
 * back from the result file and replayed on the reference. Mismatches are collected as labelled
 * strings, so one run can show several. If either side refuses the circuit, the run ends early
 * with that single disagreement.
 */
#include "differential.h"

#include <set>
#include <sstream>

#include "check/checks.h"
#include "circuit_loader.h"
#include "reference_model.h"

namespace check_testing {

namespace {

// One row per check kind. Where has_paths is false, the block count and the replay are skipped, so
// accepted stays empty.
struct check_case {
  check_kind kind;
  const char* name;
  bool exhaustive;
  bool has_paths;
  std::set<int> accepted;  // values of the output in the transition of a case
  bool (*expected)(const reference::output_summary&);
};

// For the two forward "always" checks the accepted values are those that refute the property, and
// for the "exists" checks the value that witnesses it. The backward check shares its predicate
// with always_false, so both are held to the same answer.
const std::vector<check_case>& check_cases() {
  using reference::no_value;
  using reference::output_summary;
  static const std::vector<check_case> cases = {
      {check_kind::always_true, "always_true", false, true, {0, no_value},
       [](const output_summary& s) { return s.always_true(); }},
      {check_kind::always_false, "always_false", false, true, {1, no_value},
       [](const output_summary& s) { return s.always_false(); }},
      {check_kind::exists_true, "exists_true", false, true, {1},
       [](const output_summary& s) { return s.exists_true(); }},
      {check_kind::exists_false, "exists_false", false, true, {0},
       [](const output_summary& s) { return s.exists_false(); }},
      {check_kind::backward_always_false, "backward_always_false", false, false, {},
       [](const output_summary& s) { return s.always_false(); }},
      {check_kind::exh_exists_true, "exh_exists_true", true, true, {1},
       [](const output_summary& s) { return s.exists_true(); }},
      {check_kind::exh_exists_false, "exh_exists_false", true, true, {0},
       [](const output_summary& s) { return s.exists_false(); }},
  };
  return cases;
}

// Counts "PATH: " only at the start of a line: "PATH: 1\nPATH: 2\n" matches at 0 and at 8, where
// the character before is a newline, and gives 2.
long count_blocks(const std::string& report) {
  long n = 0;
  for (size_t at = report.find("PATH: "); at != std::string::npos;
       at = report.find("PATH: ", at + 1))
    if (at == 0 || report[at - 1] == '\n') ++n;
  return n;
}

}  // namespace

differential_outcome differential_run(const std::string& blif, const std::string& work_dir,
                                      const std::string& label,
                                      const std::vector<std::string>& any_start,
                                      const std::vector<std::string>& constraints) {
  differential_outcome outcome;
  auto disagree = [&](const std::string& what) {
    outcome.disagreements.push_back(label + ": " + what);
  };
  reference::circuit ref_circuit;
  std::string error;
  if (!reference::parse_blif(blif, ref_circuit, error)) {
    disagree("reference cannot read the circuit: " + error);
    return outcome;
  }
  // The names are compared with the state signal of each latch, and one that matches no latch has
  // no effect. This must come before the machine is built from ref_circuit.
  for (reference::latch& l : ref_circuit.latches)
    for (const std::string& name : any_start)
      if (l.state == name) l.init = reference::any_init;
  ref_circuit.constraints = constraints;
  reference::machine ref(ref_circuit);
  // The cap is both the argument and the threshold: a bound of 399 runs the exhaustive checks, 400
  // skips them.
  outcome.exhaustive_skipped = ref.simple_path_bound(exhaustive_path_cap) >= exhaustive_path_cap;

  std::string messages;
  blif_circuit loaded = any_start.empty() && constraints.empty()
                            ? load_blif_text(blif, &messages)
                            : load_blif_text(blif, any_start, constraints);
  if (!loaded.ok()) {
    disagree("the reader refused the circuit: " + messages);
    return outcome;
  }
  // Borrowed from loaded, which has to stay alive through the loops below.
  b_automaton* automaton = loaded.automaton.get();
  std::list<std::string> output_names;
  for (int k = 0; k < automaton->nb_outputs(); ++k) output_names.push_back(automaton->nom_output(k));
  // All checks of a run share this file, so each report is read straight after its check.
  const std::string rst = work_dir + "/" + label + ".rst";

  for (int k = 0; k < automaton->nb_outputs(); ++k) {
    const std::string output = automaton->nom_output(k);
    const reference::output_summary expected = ref.summary(output);
    for (const check_case& c : check_cases()) {
      // Leaves five of the seven checks for this output.
      if (c.exhaustive && outcome.exhaustive_skipped) continue;
      const check_result result = run_property_check(c.kind, rst, automaton, output_names, k);
      ++outcome.checks_run;
      std::string where = std::string(c.name) + " on " + output;
      const bool holds = result.verdict == verdict_kind::holds;
      if (holds != c.expected(expected))
        disagree(where + ": verdict " + std::to_string(holds ? 1 : 0));
      if (!result.report_written) disagree(where + ": report not written");
      if (!c.has_paths) continue;
      std::string report = read_file(rst);
      // A count taken from the raw text, independent of how read_paths splits the report.
      if (count_blocks(report) != result.cases)
        disagree(where + ": case count differs from blocks");
      int block = 0;
      for (const reference::path& p : reference::read_paths(report)) {
        ++block;
        // An empty string means the path replayed without fault. The block number in the message
        // is the position in the report, from 1.
        std::string fault = reference::replay(ref, p, !c.exhaustive, output, c.accepted);
        ++outcome.paths_replayed;
        if (!fault.empty()) disagree(where + ": PATH " + std::to_string(block) + ": " + fault);
      }
    }
  }
  return outcome;
}

}  // namespace check_testing
