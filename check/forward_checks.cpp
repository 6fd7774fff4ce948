// Forward symbolic checks: breadth-first exploration of the reachable states,
// one symbolic step per state, each case of the step being one transition.
#include <deque>
#include <utility>
#include <vector>

#include "automaton/b_automaton.h"
#include "bdd/bdd_cube_walk.h"
#include "check/check_kinds.h"
#include "check/path_step.h"
#include "check/path_witness.h"
#include "check/progress_meter.h"
#include "check/result_report.h"
#include "check/run_bounds.h"
#include "expr/bddexpression.h"

namespace {

// Value the output cube gives the output variable: 1, 0, or -1 when the cube
// holds no literal of it (the output has no value in that case).
int output_value(bddpp_manager* m, const bdd& output_cube, const bdd& output_var) {
  if (Bdd_cube_imply(*m, output_cube, output_var)) return 1;
  if (Bdd_cube_imply(*m, output_cube, m->Bdd_not(output_var))) return 0;
  return -1;
}

}  // namespace

check_stats forward_check(const forward_property& property, const std::string& rst_path,
                          b_automaton* automaton, int output_index, const check_params& params) {
  check_stats stats;
  bddpp_manager* m = automaton->manager_associe();
  automaton->wood_associee()->compute_dates();
  bdd reached = m->Bdd_zero();
  std::vector<b_autom_case> cases;

  const std::string name = automaton->nom_output(output_index);
  result_report report(rst_path, name, property.text);
  exploration_clock clock;
  progress_meter progress(params);
  run_bounds bounds(params);

  const bdd output_var = m->Bdd_var_by_name(name);
  // Each queued state is the last step of its path, which points to the step before.
  std::deque<path_ptr> queue;
  queue.push_back(first_step(automaton->bdd_etat_init()));

  stats.verdict = property.always ? 1 : 0;
  while (!queue.empty() && !bounds.stop()) {
    path_ptr path = std::move(queue.front());
    queue.pop_front();
    bdd state = path->state;
    path->state = bdd();  // the path keeps only what its report prints
    automaton->evaluation_etats_suivants(state, cases);
    for (const b_autom_case& c : cases) {
      int value = output_value(m, c.outs, output_var);
      bool of_interest = property.always ? value != property.wanted : value == property.wanted;
      if (of_interest) {
        path_ptr found = next_step(path, c.cond, c.outs, c.next);
        ++stats.cases;
        report.case_block(stats.cases, found);
        if (stats.cases == 1) stats.witness = path_witness(*automaton, found.get());
        stats.verdict = property.always ? 0 : 1;
        if (bounds.stop_after_case(stats.cases)) break;
      } else if (!Bdd_cube_imply(*m, c.next, reached)) {
        queue.push_back(next_step(path, c.cond, c.outs, c.next));
        reached = m->Bdd_or(reached, c.next);
        ++stats.states;
      }
    }
    progress.tick(stats.states, static_cast<long>(queue.size()));
  }

  stats.seconds = clock.seconds();
  bounds.close(report, stats, stats.cases > 0, [&] {
    report.summary(clock.whole_seconds(), stats.states, stats.cases, !property.always);
  });
  stats.report_written = report.finish();
  stats.report_error = report.error();
  return stats;
}
