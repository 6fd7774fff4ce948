// The SAT engine on the random circuits of the differential suite: every
// verdict must equal the explicit-state reference's, and every witness must
// replay on the reference, step by step, with the outputs it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "netlist/sequential_netlist.h"
#include "automaton/b_automaton.h"
#include "automaton/trace.h"
#include "circuit_loader.h"
#include "random_circuit.h"
#include "reference_model.h"
#include "seed_range.h"
#include "sat/sat_check.h"

namespace {

// Only the default size of the suite: differential_seeds turns it into the range that is run, so
// the loop and the closing count both read that range and not this constant.
constexpr std::uint32_t suite_seeds = 300;

// One kind of property with the reference's way to decide it. The test asks the engine and the
// reference the same question and uses accepted only when the engine gives a witness.
struct question {
  property_kind kind;
  const char* name;
  std::set<int> accepted;  // output values the last step of a witness may show
  bool (*expected)(const reference::output_summary&);
};

// For the two "always" kinds a witness is a counterexample, so its last step shows the opposite
// value or no value at all. For the two "exists" kinds it is an example, and there a missing value
// does not count.
const question questions[] = {
    {property_kind::always_true, "always_true", {0, reference::no_value},
     [](const reference::output_summary& s) { return s.always_true(); }},
    {property_kind::always_false, "always_false", {1, reference::no_value},
     [](const reference::output_summary& s) { return s.always_false(); }},
    {property_kind::exists_true, "exists_true", {1},
     [](const reference::output_summary& s) { return s.exists_true(); }},
    {property_kind::exists_false, "exists_false", {0},
     [](const reference::output_summary& s) { return s.exists_false(); }},
};

// The witness as a forward PATH block: each step's condition fixes every input
// and free signal, and shows every output the step gives a value.
reference::path as_path(b_automaton& a, const reference::machine& ref, const circuit_trace& t) {
  const sequential_netlist netlist(a);
  // Entry j of this list names the signal whose value is s.free[j], so the two must be walked with
  // the same index.
  const std::vector<long>& free_indices = netlist.free_signals();
  const std::vector<std::string>& ref_free = ref.free_variables();
  reference::path p;
  for (const trace_step& s : t.steps) {
    reference::product condition;
    for (int k = 0; k < a.nb_inputs(); ++k) condition.emplace_back(a.nom_input(k), s.inputs[k]);
    for (std::size_t j = 0; j < s.free.size(); ++j) {
      std::string name = a.manager_associe()->Name_var_by_index(free_indices[j]);
      // The reference may not count a signal as free that the netlist lists as free; such a signal
      // is left out of the condition, which then names only variables the reference knows.
      if (std::find(ref_free.begin(), ref_free.end(), name) != ref_free.end())
        condition.emplace_back(name, s.free[j]);
    }
    reference::path_step step;
    step.condition.push_back(condition);
    // An output without a value is left out of the step instead of being written as 0 or 1, so the
    // path claims nothing about it.
    for (int k = 0; k < a.nb_outputs(); ++k)
      if (s.outputs[k] != literal_free) step.outputs.emplace_back(a.nom_output(k), s.outputs[k]);
    p.push_back(step);
  }
  return p;
}

TEST(sat_differential, random_circuits_agree_with_the_reference) {
  long checks = 0, witnesses = 0;
  const check_testing::seed_range seeds = check_testing::differential_seeds(suite_seeds);
  for (std::uint32_t seed = seeds.first; seed < seeds.end(); ++seed) {
    const std::string blif = reference::random_blif(seed);
    reference::circuit rc;
    std::string error;
    ASSERT_TRUE(reference::parse_blif(blif, rc, error)) << error;
    const reference::machine ref(rc);
    blif_circuit loaded = check_testing::load_blif_text(blif);
    ASSERT_TRUE(loaded.ok()) << blif;
    b_automaton& a = *loaded.automaton;
    sat_params params;
    // The bound runs through 0, 1, 2 and 3: seed 4 gives 0 and seed 7 gives 3.
    params.bmc_depth = static_cast<int>(seed % 4);  // small bounds make the proof engine find runs too
    std::string bugs;
    // The callback holds a reference to bugs, which is declared before the engine and so outlives
    // it. Reports from all the questions of a circuit gather there and are read once, after the
    // last output.
    params.report_bug = [&](const std::string& what) { bugs += what + "\n"; };
    const sequential_netlist netlist(a);
    // One engine serves all outputs and kinds of the circuit, so an answer that depends on what
    // earlier questions left behind is tested too.
    sat_engine engine(netlist, params);
    std::vector<std::string> faults;
    for (int k = 0; k < a.nb_outputs(); ++k) {
      const std::string output = a.nom_output(k);
      const reference::output_summary expected = ref.summary(output);
      for (const question& q : questions) {
        const check_result r = engine.check(k, q.kind, run_control{});
        ++checks;
        const std::string where = "seed " + std::to_string(seed) + " " + q.name + " on " + output;
        if (r.verdict != (q.expected(expected) ? verdict_kind::holds : verdict_kind::fails)) {
          faults.push_back(where + ": verdict differs " + r.stop_text());
          // Whether a witness is due depends on the verdict, so after a wrong verdict the
          // remaining comparisons would say nothing new.
          continue;
        }
        // A witness is due when an "always" fails or an "exists" holds. For always_true that fails
        // this is false != true, so true; for exists_true that fails it is false != false, so
        // false.
        const bool wants_witness = (r.verdict == verdict_kind::holds) !=
                                   (q.kind == property_kind::always_true ||
                                    q.kind == property_kind::always_false);
        if (wants_witness != r.witness.has_value()) faults.push_back(where + ": witness presence");
        if (!r.witness) continue;
        ++witnesses;
        // An empty string means that the replay succeeded; otherwise the text says what went
        // wrong.
        std::string fault = reference::replay(ref, as_path(a, ref, *r.witness), true, output, q.accepted);
        if (!fault.empty()) faults.push_back(where + ": " + fault);
      }
    }
    if (!bugs.empty()) faults.push_back("seed " + std::to_string(seed) + ": " + bugs);
    for (const std::string& f : faults) ADD_FAILURE() << f << "\n" << blif;
    // Each failure prints the whole circuit, so the run ends at the first seed with a fault.
    if (!faults.empty()) break;
  }
  // Each output adds four checks, so one output per circuit only reaches the bound; passing it
  // needs a circuit with more.
  EXPECT_GT(checks, static_cast<long>(seeds.count) * 4);
  EXPECT_GT(witnesses, 0);
}

}  // namespace
