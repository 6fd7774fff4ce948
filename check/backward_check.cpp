// Backward always-false check: the set of (state, inputs) combinations from
// which the output can become 1 grows pass after pass until it stops growing
// or covers an initial state. Only transitions that keep every constraint count.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"
#include "automaton/preimage_relation.h"
#include "bdd/bdd_cube_walk.h"
#include "bdd/bdd_growth_collector.h"
#include "check/check_kinds.h"
#include "check/flattened_equations.h"
#include "check/progress_meter.h"
#include "check/run_bounds.h"
#include "netlist/sequential_netlist.h"
#include "report/backward_layout.h"
#include "report/report_texts.h"
#include "report/result_report.h"

namespace {

// The set as Print_debug_bdd writes it: the cubes that Bdd_satisfy peels off it one after the
// other, joined by " + ", each with " . " and "!"; "0" for the empty set. Each cube is written
// as it is found, from its path, without a cover list or a literal array. A set can have more
// cubes than any disk holds: the text stops once it passes `most` bytes (0: no bound), and
// the function then returns false.
bool write_sum_of_cubes(bddpp_manager* m, const bdd& set, std::ostream& os, std::uint64_t most) {
  if (m->Bdd_is_zero_tautologic(set)) {
    os << '0';
    return true;
  }
  std::string text;
  std::uint64_t written = 0;
  for (bdd rest = set; !m->Bdd_is_zero_tautologic(rest);) {
    const bdd cube = m->Bdd_satisfy(rest);
    rest = m->Bdd_and(rest, m->Bdd_not(cube));
    if (!text.empty()) os << " + ";
    text.clear();
    Append_cube_text(cube, " . ", "!", "", text);
    os << text;
    written += text.size() + 3;
    if (most != 0 && written > most) return false;
  }
  return true;
}

// Clusters of a few latches: the sets of a fixpoint read the current state and the inputs
// all at once, and a product with a large cluster costs more than the quantification it
// brings forward saves.
constexpr std::size_t backward_cluster_limit = 200;

}  // namespace

int check_backward_initial_state(bddpp_manager* manager, bdd init, bdd set) {
  return manager->Bdd_is_zero_tautologic(manager->Bdd_reduce(set, init)) ? 0 : 1;
}

check_result backward_check(const std::string& rst_path, b_automaton* automaton, int output_index,
                            const check_params& params) {
  check_result result;
  exploration_clock clock;
  progress_meter progress(params, 1);  // each pass is a whole symbolic image
  bddpp_manager* m = automaton->manager_associe();
  // Passes are not cases: the deadline, a stop request, the memory bound and the report's
  // size bound end it early.
  run_bounds bounds(params, m);
  const std::string name = automaton->nom_output(output_index);
  const circuit_layout layout = automaton->layout();
  const long variables = automaton->wood_associee()->Nb_bdd_vars();

  // The report is open before the flattening, which can be the longest part of the
  // check: a stop during it still leaves the header and the line that says why.
  result_report report(rst_path, name, report_text::backtrack, params.control.report_limit);
  bounds.watch(report);
  const bdd init = automaton->bdd_etat_init();
  bool covered = false;  // as of the last pass written
  // The flattening, then the passes; a stop returns at once. The first pass is the
  // output's own function, written before the next-state functions are flattened.
  auto flatten_and_iterate = [&] {
    const automaton_netlist netlist(*automaton);
    flattened_equations flat(*netlist);
    // Only transitions that count lead anywhere or show the output.
    const bdd counted = flat.counted();
    const bool constrained = !m->Bdd_is_one_tautologic(counted);
    bdd set = flat.function_of(layout.output_var(output_index));
    if (constrained) set = m->Bdd_and(set, counted);
    // The room left for a pass's text under the report's size bound; 0 for no bound.
    auto room = [&]() -> std::uint64_t {
      const std::uint64_t limit = params.control.report_limit;
      if (limit == 0) return 0;
      return report.size() < limit ? limit - report.size() : 1;
    };
    // False, with the check stopped, when the pass's text would take the report past its
    // size bound: that pass is left out.
    auto write_pass = [&](long pass) {
      // The set's text is made whole before it is written: a pass stopped while it
      // is made leaves no line.
      std::ostringstream text;
      if (!write_sum_of_cubes(m, set, text, room())) {
        bounds.end_by_report();
        return false;
      }
      write_pass_line(report, pass, text.str());
      result.passes = pass;
      covered = check_backward_initial_state(m, init, set) != 0;
      return true;
    };
    if (!write_pass(1)) return;
    progress.pass(1);

    std::vector<preimage_relation::latch> latches;
    std::vector<long> exchange(static_cast<size_t>(variables));
    for (long k = 0; k < variables; ++k) exchange[static_cast<size_t>(k)] = k;
    for (long i = 0; i < layout.latches(); ++i) {
      if (bounds.stop()) return;
      exchange[static_cast<size_t>(layout.latch_var(i))] = layout.next_var(i);
      exchange[static_cast<size_t>(layout.next_var(i))] = layout.latch_var(i);
      latches.push_back({m->Bdd_var_by_index(layout.next_var(i)), flat.function_of(layout.next_var(i))});
    }
    if (bounds.stop()) return;
    const preimage_relation relation(m, latches, backward_cluster_limit);
    bdd_growth_collector collector(0, 2, 0, m->Node_count());
    for (long pass = 2; !bounds.stop(); ++pass) {
      bdd previous = set;
      // One step back: forget this step's inputs and free signals, speak of the state
      // as the next state of the step before, and take its preimage.
      bdd step = m->Bdd_keep_first_variables(previous, layout.latches());
      step = m->Bdd_replace_vars(step, exchange.data());
      if (relation.usable()) {
        step = relation.preimage(step);
      } else {
        for (const preimage_relation::latch& l : latches)
          step = m->Bdd_compose(step, l.next_var, l.function);
      }
      if (constrained) step = m->Bdd_and(step, counted);
      set = m->Bdd_or(step, previous);
      if (!write_pass(pass)) return;
      progress.pass(pass);
      // What the pass built and no handle holds goes once the node map has doubled,
      // so that a long fixpoint keeps only its sets and equations.
      collector.collect_if_grown(*m);
      if (set == previous || covered) break;
    }
  };
  bounds.interruptible(flatten_and_iterate);

  // A fixpoint stopped early that already covers the initial state has its verdict.
  result.verdict = covered ? verdict_kind::fails : verdict_kind::holds;
  bounds.close(result, covered);
  result.states = "0";  // passes are sets of states, not states counted one by one
  close_backward_layout(report, result);
  result.seconds = clock.seconds();
  result.report_written = report.finish();
  result.report_error = report.error();
  return result;
}
