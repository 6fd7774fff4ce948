// The symbolic engine on the random circuits of the explicit engine's
// differential test: every verdict and the reachable-state count must be the
// explicit-state reference's, and every run it reports must replay there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "netlist/sequential_netlist.h"
#include "automaton/b_automaton.h"
#include "circuit_loader.h"
#include "random_circuit.h"
#include "reference_model.h"
#include "report/witness_report.h"
#include "seed_range.h"
#include "symbolic/symbolic_engine.h"

namespace {

// A file of this process only: other test programs may share the temporary folder.
std::string scratch_path(const std::string& name) {
  return ::testing::TempDir() + "/symbolic_" + std::to_string(getpid()) + "_" + name;
}

constexpr std::uint32_t suite_seeds = 300;  // as many as the explicit engine's suite

// Ties a property kind to the reference's verdict for it and to the values that may end a run, so
// that compare can treat the four kinds alike.
struct question {
  property_kind kind;
  const char* name;
  std::set<int> accepted;  // output values the last step of a run may show
  bool (*expected)(const reference::output_summary&);
};

// A run against an "always" may also end on an output without a value, since that breaks the
// property; a run for an "exists" must end on the value asked for.
const question questions[] = {
    {property_kind::always_true,
     "always_true",
     {0, reference::no_value},
     [](const reference::output_summary& s) { return s.always_true(); }},
    {property_kind::always_false,
     "always_false",
     {1, reference::no_value},
     [](const reference::output_summary& s) { return s.always_false(); }},
    {property_kind::exists_true,
     "exists_true",
     {1},
     [](const reference::output_summary& s) { return s.exists_true(); }},
    {property_kind::exists_false,
     "exists_false",
     {0},
     [](const reference::output_summary& s) { return s.exists_false(); }},
};

// Disagreements of the engine with the reference on one circuit.
std::vector<std::string> compare(const std::string& blif, const std::string& rst, long& runs) {
  // Stays empty when engine and reference agree. A circuit that either reader refuses returns one
  // fault at once, as there is nothing left to compare.
  std::vector<std::string> faults;
  reference::circuit circuit;
  std::string error;
  if (!reference::parse_blif(blif, circuit, error)) return {"reference refused: " + error};
  reference::machine ref(circuit);
  blif_circuit loaded = check_testing::load_blif_text(blif);
  if (!loaded.ok()) return {"reader refused the circuit"};
  b_automaton& a = *loaded.automaton;
  const sequential_netlist netlist(a);
  // Shared by all the questions of the circuit, so later ones start from the traversal that
  // earlier ones left.
  symbolic_engine engine(netlist);
  const run_control unbounded;
  for (int k = 0; k < a.nb_outputs(); ++k) {
    const std::string output = a.nom_output(k);
    for (const question& q : questions) {
      const std::string where = std::string(q.name) + " on " + output + ": ";
      check_result r = engine.check(k, q.kind, unbounded);
      const bool holds = q.expected(ref.summary(output));
      if (r.verdict != (holds ? verdict_kind::holds : verdict_kind::fails)) {
        faults.push_back(where + "verdict differs " + r.stop_text());
        // With a wrong verdict, the tests on the run below would only repeat the same
        // disagreement.
        continue;
      }
      if (r.states != std::to_string(ref.reachable().size()))
        faults.push_back(where + "reachable states " + r.states);
      // A run is due when an "always" is broken or an "exists" is met: always_false that holds
      // gives true != true, so none, while exists_false that holds gives true != false, so one.
      const bool wants_run =
          holds != (q.kind == property_kind::always_true || q.kind == property_kind::always_false);
      if (wants_run != r.witness.has_value()) {
        faults.push_back(where + "run expected " + std::to_string(wants_run));
        continue;
      }
      if (!r.witness) continue;
      // The run is replayed from the written report and not from r.witness, so a mistake in the
      // report's text is caught as well as one in the engine.
      write_witness_report(rst, netlist, k, q.kind, r, 0);
      auto paths = reference::read_paths(check_testing::read_file(rst));
      // Must come before paths[0] is read, which would be out of range for a report without a
      // path.
      if (paths.size() != 1) {
        faults.push_back(where + "the report holds " + std::to_string(paths.size()) + " paths");
        continue;
      }
      // Counted before the replay, so the total is of runs read back, whether or not they replay.
      ++runs;
      std::string fault = reference::replay(ref, paths[0], true, output, q.accepted);
      if (!fault.empty()) faults.push_back(where + fault);
    }
  }
  return faults;
}

TEST(symbolic_differential, random_circuits_agree_with_the_reference) {
  // The same file serves every question of every seed; each report is read back before the next is
  // written.
  const std::string rst = scratch_path("differential.rst");
  long runs = 0;
  const check_testing::seed_range seeds = check_testing::differential_seeds(suite_seeds);
  for (std::uint32_t seed = seeds.first; seed < seeds.end(); ++seed) {
    const std::string blif = reference::random_blif(seed);
    const std::vector<std::string> faults = compare(blif, rst, runs);
    for (const std::string& f : faults)
      ADD_FAILURE() << "seed " << seed << ": " << f << "\n" << blif;
    // One faulty circuit is enough to study, and each of its faults already prints the full text.
    if (!faults.empty()) break;
  }
  // Keeps the test from passing with hardly any replays. A first step showing 0 breaks always_true
  // and meets exists_false, so a single output can already give two runs.
  EXPECT_GT(runs, static_cast<long>(seeds.count));
}

}  // namespace
