// Every engine of the registry on the random circuits of the differential suite, some with
// latches that may start either way and invariant constraints: each
// verdict must equal the explicit-state reference's, every witness must replay on the
// reference step by step with the outputs it shows, and the first path of every report
// must replay there too. An engine added to the registry is tested here without a line of
// its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "app/engine_dispatch.h"
#include "app/engine_registry.h"
#include "automaton/b_automaton.h"
#include "circuit_loader.h"
#include "netlist/sequential_netlist.h"
#include "random_circuit.h"
#include "reference_model.h"
#include "seed_range.h"

namespace {

constexpr std::uint32_t suite_seeds = 300;

struct question {
  check_kind check;
  std::set<int> accepted;  // output values the last step of a witness may show
  bool (*expected)(const reference::output_summary&);
  bool always;  // the property fails exactly when there is a witness
};

const question questions[] = {
    {check_kind::always_true, {0, reference::no_value},
     [](const reference::output_summary& s) { return s.always_true(); }, true},
    {check_kind::always_false, {1, reference::no_value},
     [](const reference::output_summary& s) { return s.always_false(); }, true},
    {check_kind::exists_true, {1},
     [](const reference::output_summary& s) { return s.exists_true(); }, false},
    {check_kind::exists_false, {0},
     [](const reference::output_summary& s) { return s.exists_false(); }, false},
};

const char* name_of(check_kind kind) {
  switch (kind) {
    case check_kind::always_true: return "always_true";
    case check_kind::always_false: return "always_false";
    case check_kind::exists_true: return "exists_true";
    case check_kind::exists_false: return "exists_false";
    default: return "?";
  }
}

// A file of this process only: other test programs may share the temporary folder.
std::string scratch_path(const std::string& engine) {
  return ::testing::TempDir() + "/engine_" + engine + "_" + std::to_string(getpid()) + ".rst";
}

// The witness as a forward PATH block: each step's condition fixes every input and the
// free signals the reference knows (the first one also the latches that may start either
// way), and shows every output the step gives a value.
reference::path as_path(const sequential_netlist& netlist, const reference::machine& ref,
                        const circuit_trace& t) {
  const std::vector<std::string>& ref_free = ref.free_variables();
  reference::path p;
  for (const trace_step& s : t.steps) {
    reference::product condition;
    if (&s == &t.steps.front())
      for (long k = 0; k < netlist.latch_count(); ++k)
        if (netlist.start(k) == sequential_netlist::latch_start::any)
          condition.emplace_back(netlist.latch_name(k), s.state[k]);
    for (long k = 0; k < netlist.input_count(); ++k)
      condition.emplace_back(netlist.input_name(k), s.inputs[k]);
    for (std::size_t j = 0; j < s.free.size(); ++j) {
      const std::string& name = netlist.name(netlist.free_signals()[j]);
      if (std::find(ref_free.begin(), ref_free.end(), name) != ref_free.end())
        condition.emplace_back(name, s.free[j]);
    }
    reference::path_step step;
    step.condition.push_back(condition);
    for (long k = 0; k < netlist.output_count(); ++k)
      if (s.outputs[k] != literal_free) step.outputs.emplace_back(netlist.output_name(k), s.outputs[k]);
    p.push_back(step);
  }
  return p;
}

// The circuit as a failure shows it: its text, then its features as comments.
std::string describe(const reference::featured_circuit& c) {
  std::string text = c.blif;
  for (const std::string& l : c.any_start) text += "# starts either way: " + l + "\n";
  for (const std::string& s : c.constraints) text += "# constraint: " + s + "\n";
  return text;
}

class engine_differential : public ::testing::TestWithParam<const engine_entry*> {};

TEST_P(engine_differential, random_circuits_agree_with_the_reference) {
  const engine_entry& engine = *GetParam();
  const std::string rst = scratch_path(engine.name);
  long checks = 0, witnesses = 0;
  const check_testing::seed_range seeds = check_testing::differential_seeds(suite_seeds);
  for (std::uint32_t seed = seeds.first; seed < seeds.end(); ++seed) {
    const reference::featured_circuit featured = reference::random_featured_circuit(seed);
    const std::string blif = describe(featured);
    reference::circuit rc;
    std::string error;
    ASSERT_TRUE(reference::parse_blif(featured.blif, rc, error)) << error;
    for (reference::latch& l : rc.latches)
      if (std::count(featured.any_start.begin(), featured.any_start.end(), l.state) != 0)
        l.init = reference::any_init;
    rc.constraints = featured.constraints;
    const reference::machine ref(rc);
    blif_circuit loaded =
        check_testing::load_blif_text(featured.blif, featured.any_start, featured.constraints);
    ASSERT_TRUE(loaded.ok()) << blif;
    b_automaton& a = *loaded.automaton;
    std::list<std::string> names;
    for (int k = 0; k < a.nb_outputs(); ++k) names.push_back(a.nom_output(k));
    engine_dispatch dispatch(engine);
    const sequential_netlist& netlist = dispatch.netlist_for(a);
    std::vector<std::string> faults;
    for (int k = 0; k < a.nb_outputs(); ++k) {
      const std::string output = a.nom_output(k);
      const reference::output_summary expected = ref.summary(output);
      for (const question& q : questions) {
        const check_result r = dispatch.run(q.check, rst, &a, names, k, check_params{});
        ++checks;
        const std::string where = std::string(name_of(q.check)) + " on " + output + ": ";
        const bool holds = q.expected(expected);
        if (r.verdict != (holds ? verdict_kind::holds : verdict_kind::fails)) {
          faults.push_back(where + "verdict differs " + r.stop_text());
          continue;
        }
        if (!r.report_written) faults.push_back(where + "report not written");
        // A run answers as soon as the traversal meets it: the states then counted are
        // those found so far. Without a run every reachable state was needed.
        if (r.engine == std::string("symbolic") &&
            (r.witness ? std::stoul(r.states) > ref.reachable().size()
                       : r.states != std::to_string(ref.reachable().size())))
          faults.push_back(where + "reachable states " + r.states);
        const bool wants_witness = holds != q.always;
        if (wants_witness != r.witness.has_value()) {
          faults.push_back(where + "witness presence");
          continue;
        }
        if (!r.witness) continue;
        ++witnesses;
        std::string fault =
            reference::replay(ref, as_path(netlist, ref, *r.witness), true, output, q.accepted);
        if (!fault.empty()) faults.push_back(where + "witness: " + fault);
        const std::vector<reference::path> paths =
            reference::read_paths(check_testing::read_file(rst));
        if (paths.empty()) {
          faults.push_back(where + "the report holds no path");
          continue;
        }
        fault = reference::replay(ref, paths.front(), true, output, q.accepted);
        if (!fault.empty()) faults.push_back(where + "report: " + fault);
        // The report's first line says where each latch that may start either way starts.
        for (const reference::product& p : paths.front().front().condition)
          for (const std::string& latch : featured.any_start)
            if (std::none_of(p.begin(), p.end(), [&](const auto& l) { return l.first == latch; }))
              faults.push_back(where + "the report's first line leaves the start of " + latch);
      }
    }
    for (const std::string& f : faults) ADD_FAILURE() << "seed " << seed << ": " << f << "\n" << blif;
    if (!faults.empty()) break;
  }
  EXPECT_GT(checks, static_cast<long>(seeds.count) * 4);
  EXPECT_GT(witnesses, 0);
}

std::vector<const engine_entry*> every_engine() {
  std::vector<const engine_entry*> engines;
  for (const engine_entry& e : engine_registry()) engines.push_back(&e);
  return engines;
}

INSTANTIATE_TEST_SUITE_P(registry, engine_differential, ::testing::ValuesIn(every_engine()),
                         [](const ::testing::TestParamInfo<const engine_entry*>& info) {
                           return std::string(info.param->name);
                         });

}  // namespace
