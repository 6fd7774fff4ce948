// Exhaustive exists checks: every path without a repeated state, explored with
// the concrete step on the input cubes that the input sensitivity gives. The
// paths start from the initial states as one cube (a latch that may start either
// way left open, so the step splits on it), and take only transitions that keep
// every invariant constraint.
#include <algorithm>
#include <deque>
#include <iostream>
#include <list>
#include <set>
#include <utility>
#include <vector>

#include "automaton/b_automaton.h"
#include "bdd/bdd_growth_collector.h"
#include "check/check_kinds.h"
#include "check/fsm_context.h"
#include "check/open_start.h"
#include "check/path_case_block.h"
#include "check/path_witness.h"
#include "check/progress_meter.h"
#include "check/run_bounds.h"
#include "expr/bddexpression.h"
#include "report/path_layout.h"
#include "report/result_report.h"

namespace {

// The concrete step of one state over a table of values. When an equation is
// left undecided because a variable without an equation is still unknown, the
// input cube is split on such a variable until every equation is decided.
class concrete_stepper {
 public:
  concrete_stepper(b_automaton* automaton, bddpp_manager* m)
      : automaton(automaton), m(m), wood(automaton->wood_associee()),
        variables(static_cast<size_t>(wood->Nb_bdd_vars())) {}

  size_t size() const { return variables; }

  // Takes the forest's equation order for the steps that follow: taken once per explored
  // state rather than once per transition, where sorting the equations cost more than
  // evaluating them.
  void take_order() {
    const std::list<long> sorted = wood->earliest_sort();
    order.assign(sorted.begin(), sorted.end());
  }

  // Calls `on_transition(cube, next_values)` for every refined cube of
  // `input_cube` under `state`, the cube with the split variable at 1 first.
  template <class F>
  void expand(const bdd& state, const bdd& input_cube, F&& on_transition) {
    std::vector<int> current(variables, literal_free);
    write_cube(m->Bdd_and(input_cube, state), current.data());
    expand_rec(input_cube, current, on_transition);
  }

  // Writes the literals of a cube; the constant true (no literal) writes nothing.
  void write_cube(const bdd& cube, int* values) {
    if (!m->Bdd_is_tautology(cube)) m->Bdd_to_literals(cube, values);
  }

 private:
  template <class F>
  void expand_rec(const bdd& cube, std::vector<int>& current, F& on_transition) {
    std::vector<int> next(variables, literal_free);
    long v = -1;
    if (step(current.data(), 0, next.data())) {
      // A constraint that is itself an input (or a signal without a table) must be known
      // too: whether the transition counts depends on it.
      for (long c : automaton->constraints)
        if (next[static_cast<size_t>(c)] == literal_free) v = c;
      if (v < 0) {
        on_transition(cube, next.data());
        return;
      }
    } else {
      v = split_variable(current.data(), next.data());
    }
    if (v < 0) {
      // Nothing left to split on: let the step explain itself, and drop the cube.
      step(current.data(), 1, next.data());
      m->Diagnostics().error("exhaustive check: a transition could not be evaluated and is skipped");
      return;
    }
    bdd var = m->Bdd_var_by_index(v);
    for (int value : {1, 0}) {
      current[static_cast<size_t>(v)] = value;
      expand_rec(m->Bdd_and(cube, value == 1 ? var : m->Bdd_not(var)), current, on_transition);
    }
    current[static_cast<size_t>(v)] = literal_free;
  }

  int step(int* in, int report, int* out) {
    return automaton->evaluation_etat_suivant(order, in, report, out);
  }

  // The lowest-index variable without an equation, still unknown in `current`,
  // that an undecided equation still reads once the known values are applied;
  // -1 when there is none.
  long split_variable(const int* current, int* partial) {
    bdd known = m->Literals_to_bdd(partial);
    long best = -1;
    for (size_t v = 0; v < variables; ++v) {
      Bddexpression* e = wood->equation(static_cast<long>(v));
      if (e == nullptr || partial[v] != literal_free) continue;
      bdd rest = m->Bdd_cube_reduce(e->bddexp, known);
      for (long index : m->set_of_index_depend_on(rest)) {
        if (index < 0 || static_cast<size_t>(index) >= variables) continue;
        if (wood->equation(index) != nullptr || current[index] != literal_free) continue;
        if (best < 0 || index < best) best = index;
      }
    }
    return best;
  }

  b_automaton* automaton;
  bddpp_manager* m;
  Bddexpressionwood* wood;
  size_t variables;
  std::vector<long> order;
};

// The variables of the outputs that no table defines. Such an output has no value: a table
// that reads it splits the step on it as on an input, but that value is its reader's, and
// the transition shows no value for the output itself.
std::vector<long> outputs_without_value(b_automaton& automaton, bddpp_manager* m) {
  std::vector<long> vars;
  for (int k = 0; k < automaton.nb_outputs(); ++k) {
    const long v = m->Index_var_by_name(automaton.nom_output(k));
    if (v < 0) continue;
    const Bddexpression* e = automaton.wood_associee()->equation(v);
    if (e == nullptr || !e->bddexp.is_bound()) vars.push_back(v);
  }
  return vars;
}

}  // namespace

bdd internal_b_automaton_filtre_sorties(bddpp_manager* manager, int* values,
                                        std::list<std::string>& output_names) {
  std::set<std::string> names(output_names.begin(), output_names.end());
  bdd result = manager->Bdd_one();
  long count = manager->Variables_number();
  for (long i = 0; i < count; ++i) {
    if (values[i] == 1 && names.count(manager->Name_var_by_index(i)) != 0)
      result = manager->Bdd_and(result, manager->Bdd_var_by_index(i));
  }
  if (manager->Bdd_is_tautology(result, 1)) return manager->Bdd_zero();
  return result;
}

check_result exhaustive_check(const exhaustive_property& property, const std::string& rst_path,
                              b_automaton* automaton, std::list<std::string> output_names,
                              int output_index, const check_params& params) {
  check_result result;
  result.verdict = verdict_kind::fails;
  long extensions = 0;  // paths put in the queue
  path_case_texts case_texts;
  bddpp_manager* m = automaton->manager_associe();
  const std::string name = automaton->nom_output(output_index);
  result_report report(rst_path, name, property.text, params.control.report_limit);
  exploration_clock clock;
  progress_meter progress(params);
  run_bounds bounds(params, m);
  bounds.watch(report);

  concrete_stepper stepper(automaton, m);
  const long output_var = m->Index_var_by_name(name);
  const long state_vars = automaton->nb_state_vars();
  const std::vector<long> valueless = outputs_without_value(*automaton, m);

  const bool open_start = has_open_start(*automaton);
  std::vector<int> initial(stepper.size(), literal_free);
  automaton->etat_init(initial.data());
  FSM_context start;
  start.define_manager(m);
  start.add_state(m->Literals_to_bdd(initial.data()));
  std::deque<FSM_context> queue;
  queue.push_back(start);

  // Collected once the node map has doubled since the last collection: a collection per
  // path walked the whole map for the few nodes each path leaves.
  bdd_growth_collector collector(0, 2, 1 << 12);
  std::vector<int> next_latches(stepper.size(), literal_free);  // a next state's values
  while (!queue.empty() && !bounds.stop()) {
    collector.collect_if_grown(*m);
    stepper.take_order();
    FSM_context path = std::move(queue.front());
    queue.pop_front();
    bdd state = path.last_state();
    const bool from_start = path.last_step()->before == nullptr;
    // Each transition of the state: a case when it gives the output the value looked
    // for, a path to extend when it leads to a state not yet on the path.
    auto on_transition = [&](const bdd& cube, int* next) {
      if (bounds.stopped()) return;
      // A transition that breaks a constraint is not taken (the step decides every signal).
      for (long c : automaton->constraints)
        if (next[c] != 1) return;
      for (long v : valueless) next[v] = literal_free;
      FSM_context extended = path;
      std::copy(next, next + state_vars, next_latches.begin());
      const bdd next_state = m->Literals_to_bdd(next_latches.data());
      extended.add_trans(from_start && open_start ? pin_open_starts(*automaton, cube) : cube,
                         internal_b_automaton_filtre_sorties(m, next, output_names),
                         next_state);
      if (output_var >= 0 && next[output_var] == property.wanted) {
        bounds.whole([&] {
          result.verdict = verdict_kind::holds;
          ++result.cases;
          write_case_block(report, result.cases, extended.last_step(), case_texts);
          if (result.cases == 1) result.witness = path_witness(*automaton, extended);
        });
        if (bounds.stop_after_case(result.cases)) return;
      }
      if (!path.state_already_fund(next_state)) {
        queue.push_back(std::move(extended));
        ++extensions;
      }
    };
    // The input cubes of a state and their expansion can be many: both are stopped
    // inside when the check must end.
    std::list<bdd> input_cubes;
    if (!bounds.interruptible(
            [&] { input_cubes = automaton->sensibilite_entrees(state, output_var); }))
      break;
    for (const bdd& input_cube : input_cubes) {
      if (bounds.stopped()) break;
      if (!bounds.interruptible([&] { stepper.expand(state, input_cube, on_transition); })) break;
    }
    progress.tick(extensions, static_cast<long>(queue.size()), result.cases);
  }

  result.seconds = clock.seconds();
  bounds.close(result, result.cases > 0);
  result.states = std::to_string(extensions);
  close_path_layout(report, result, clock.whole_seconds(), true, true);
  result.report_written = report.finish();
  result.report_error = report.error();
  return result;
}
