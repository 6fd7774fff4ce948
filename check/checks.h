// The seven property checks on one output of a loaded circuit.
//
// Every check explores the transitions reachable from the initial state (a
// transition is a reachable state together with one input valuation) and
// decides one property of the chosen output:
//   check_always_true_property          the output is 1 in every transition
//   check_always_false_property         the output is 0 in every transition
//   check_exists_true_property          the output is 1 in at least one
//   check_exists_false_property         the output is 0 in at least one
//   check_exh_exists_true_property      as exists-true, by concrete simple paths
//   check_exh_exists_false_property     as exists-false, by concrete simple paths
//   check_backward_always_false_property as always-false, by a backward fixpoint
// An output that no table defines has no value: it never satisfies an
// "exists" property and always breaks an "always" property.
//
// Each check rewrites its report into the result file and returns 1 when the
// property holds, 0 otherwise. The report is written as completely as the file
// allows; a file that cannot be written does not stop the check.
//
// Callers that need more than the verdict (the window, the batch program) call
// run_property_check, which returns a check_result: besides the verdict it says
// how many cases (passes, for the backward check) and states the check counted,
// how long it ran and whether the result file really holds this report. When `report_written` is
// false, `report_error` gives the system's reason and the caller must not send the user to that
// file. A check bounded by its check_params (a deadline, a stop request, the memory bound, a case
// limit, the report's size bound) ends early; its verdict is unknown unless a case found before
// the stop already decides it; the result says what stopped it (stop_reason::time_limit,
// memory_limit, case_limit, report_size_limit or interrupted).
#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <optional>
#include <string>

#include "automaton/property.h"
#include "bdd/bdd.h"

class b_automaton;

enum class check_kind {
  always_true,
  always_false,
  exists_true,
  exists_false,
  exh_exists_true,
  exh_exists_false,
  backward_always_false,
};

// How far a running check has come. The forward checks count reachable states
// and the length of their queue; the exhaustive checks count path extensions and
// the paths still waiting; the backward check counts its passes (queued is 0).
struct check_progress {
  long states = 0;
  long queued = 0;
};

// Optional settings of a check run. `on_progress`, when set, is called during
// the exploration once `interval` has passed since the start or since the last
// call; with a zero interval it is called after every explored state or pass.
// `control` bounds the run: the checks poll it between states and after each
// case block, and stop when its deadline has passed, its stop flag is set, the
// process holds its memory bound or the report has reached its size bound; they
// keep their counts in its `progress` when set.
// `max_cases`, when positive, ends a check after its N-th case block.
struct check_params {
  std::function<void(const check_progress&)> on_progress;
  std::chrono::milliseconds interval{1000};
  run_control control;
  long max_cases = 0;
};

// Runs one check on output `output_index` (position in the automaton's output order).
// A missing automaton or a position out of range checks nothing: the verdict is
// fails, stopped by stop_reason::no_such_output, no report written, after a message
// on the error stream.
check_result run_property_check(check_kind kind, const std::string& rst_path,
                                b_automaton* automaton, const std::list<std::string>& output_names,
                                int output_index, const check_params& params = {});

int check_always_true_property(std::string rst_path, b_automaton* automaton,
                               std::list<std::string> output_names, int output_index);
int check_always_false_property(std::string rst_path, b_automaton* automaton,
                                std::list<std::string> output_names, int output_index);
int check_exists_true_property(std::string rst_path, b_automaton* automaton,
                               std::list<std::string> output_names, int output_index);
int check_exists_false_property(std::string rst_path, b_automaton* automaton,
                                std::list<std::string> output_names, int output_index);
int check_exh_exists_true_property(std::string rst_path, b_automaton* automaton,
                                   std::list<std::string> output_names, int output_index);
int check_exh_exists_false_property(std::string rst_path, b_automaton* automaton,
                                    std::list<std::string> output_names, int output_index);
int check_backward_always_false_property(std::string rst_path, b_automaton* automaton,
                                         std::list<std::string> output_names, int output_index);

// 1 when some valuation of the variables left in `set` puts the initial state `init` in it.
int check_backward_initial_state(bddpp_manager* manager, bdd init, bdd set);

// The conjunction of the outputs (by name) that are 1 in `values`; the constant
// false when none is.
bdd internal_b_automaton_filtre_sorties(bddpp_manager* manager, int* values,
                                        std::list<std::string>& output_names);
