// Forward symbolic checks: breadth-first exploration of the reachable states,
// one symbolic step per state, each case of the step being one transition.
#include <cstdint>
#include <deque>
#include <unordered_map>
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

// The paths of the exploration: for each queued state, the step into it, as the number of
// the step before it and the places of its input condition and outputs in a table of the
// distinct ones (transitions share few of them). A state costs these 12 bytes at any depth;
// the path of a case is made into path steps only when the case is reported.
class exploration_tree {
 public:
  using step_number = std::uint32_t;

  step_number root() { return add(none, bdd(), bdd()); }
  step_number add(step_number before, const bdd& input, const bdd& output) {
    records.push_back({before, place_of(input), place_of(output)});
    return static_cast<step_number>(records.size() - 1);
  }

  // The path from the initial state through `last` to `state`, by the transition of
  // condition `input` and outputs `output`.
  path_ptr path_to(step_number last, const bdd& input, const bdd& output, const bdd& state) {
    return next_step(made_path(last), input, output, state);
  }

 private:
  static constexpr step_number none = ~step_number{0};
  struct record {
    step_number before;
    step_number input;
    step_number output;
  };
  struct function_hash {
    std::size_t operator()(const std::pair<const bdd_node*, int>& k) const {
      return std::hash<const bdd_node*>()(k.first) ^ static_cast<std::size_t>(k.second < 0);
    }
  };

  step_number place_of(const bdd& f) {
    auto found = places.emplace(std::make_pair(static_cast<const bdd_node*>(f.node), f.link_type),
                                static_cast<step_number>(functions.size()));
    if (found.second) functions.push_back(f);
    return found.first->second;
  }

  // The path steps of step `s` and of those before it, made once and shared by every
  // reported path through them.
  path_ptr made_path(step_number s) {
    std::vector<step_number> missing;
    step_number at = s;
    path_ptr known;
    while (at != none) {
      auto found = made.find(at);
      if (found != made.end()) {
        known = found->second;
        break;
      }
      missing.push_back(at);
      at = records[at].before;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
      const record& r = records[*it];
      known = r.before == none ? first_step(bdd())
                               : next_step(known, functions[r.input], functions[r.output], bdd());
      made.emplace(*it, known);
    }
    return known;
  }

  std::vector<record> records;
  std::vector<bdd> functions;  // the distinct conditions and outputs, by place
  std::unordered_map<std::pair<const bdd_node*, int>, step_number, function_hash> places;
  std::unordered_map<step_number, path_ptr> made;
};

// A state waiting in the queue, with the step that reached it.
struct queued_state {
  exploration_tree::step_number step;
  bdd state;
};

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
  exploration_tree tree;
  std::deque<queued_state> queue;
  queue.push_back({tree.root(), automaton->bdd_etat_init()});

  stats.verdict = property.always ? 1 : 0;
  while (!queue.empty() && !bounds.stop()) {
    queued_state item = std::move(queue.front());
    queue.pop_front();
    automaton->evaluation_etats_suivants(item.state, cases);
    for (const b_autom_case& c : cases) {
      int value = output_value(m, c.outs, output_var);
      bool of_interest = property.always ? value != property.wanted : value == property.wanted;
      if (of_interest) {
        path_ptr found = tree.path_to(item.step, c.cond, c.outs, c.next);
        ++stats.cases;
        report.case_block(stats.cases, found);
        if (stats.cases == 1) stats.witness = path_witness(*automaton, found.get());
        stats.verdict = property.always ? 0 : 1;
        if (bounds.stop_after_case(stats.cases)) break;
      } else if (!Bdd_cube_imply(*m, c.next, reached)) {
        queue.push_back({tree.add(item.step, c.cond, c.outs), c.next});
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
