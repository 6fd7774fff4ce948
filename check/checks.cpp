/*
 * Sends a request for one check to the forward, exhaustive or backward routine, after making sure
 * that there is an automaton and that the output position lies in its range. The int functions at
 * the end all go through this same dispatcher with default settings, then reduce the full result
 * to 1 or 0. Report titles and property kinds come from the facts table, so the wording and the
 * question asked are not repeated here.
 */
#include "check/checks.h"

#include <iostream>

#include "automaton/b_automaton.h"
#include "check/check_facts.h"
#include "check/check_kinds.h"

namespace {

const char* title(check_kind kind) { return facts_of(kind).report_title; }

// The int verdict of the plain check functions: 1 when the property holds.
int holds(const check_result& result) {
  // An unknown verdict gives 0 just as a failed one does; a caller that must tell them apart needs
  // the check_result itself.
  return result.verdict == verdict_kind::holds ? 1 : 0;
}

}  // namespace

check_result run_property_check(check_kind kind, const std::string& rst_path,
                                b_automaton* automaton, const std::list<std::string>& output_names,
                                int output_index, const check_params& params) {
  // The null test comes first because the range test calls the automaton. With 3 outputs,
  // positions 0 to 2 pass, while -1 and 3 are refused. The check routines use the automaton
  // without testing it again.
  if (automaton == nullptr || output_index < 0 || output_index >= automaton->nb_outputs()) {
    const diag_sink& diag = automaton != nullptr ? automaton->diagnostics() : default_diag_sink();
    diag.error("no output at position ", output_index, ": nothing checked");
    check_result nothing;
    nothing.verdict = verdict_kind::fails;
    // The stop reason, with the position as its detail, separates this result from a property that
    // was explored and found false.
    nothing.stop(stop_reason::no_such_output, std::to_string(output_index));
    return nothing;
  }
  switch (kind) {
    case check_kind::always_true:
    case check_kind::always_false:
    case check_kind::exists_true:
    case check_kind::exists_false:
      // These four differ only in title and property kind. The kind also tells forward_check what
      // a found case means: it proves an exists property but refutes an always property.
      return forward_check({title(kind), facts_of(kind).property}, rst_path, automaton,
                           output_index, params);
    case check_kind::exh_exists_true:
      // The number is the output value that makes a transition a case: 1 here, 0 for the
      // exists-false variant below. Only this family receives the output names, which it uses to
      // show the outputs that are 1 on each transition.
      return exhaustive_check({title(kind), 1}, rst_path, automaton, output_names, output_index,
                              params);
    case check_kind::exh_exists_false:
      return exhaustive_check({title(kind), 0}, rst_path, automaton, output_names, output_index,
                              params);
    case check_kind::backward_always_false:
      // The backward routine is given neither title nor property kind, so changing those in its
      // table row does not change what is passed here.
      return backward_check(rst_path, automaton, output_index, params);
  }
  // Reached only when the kind is none of the enumerators; the result is then a default one and no
  // routine has run.
  return check_result{};
}

// Leaving out the params means no progress calls and no limit on the number of cases.
int check_always_true_property(std::string rst_path, b_automaton* automaton,
                               std::list<std::string> output_names, int output_index) {
  return holds(
      run_property_check(check_kind::always_true, rst_path, automaton, output_names, output_index));
}

int check_always_false_property(std::string rst_path, b_automaton* automaton,
                                std::list<std::string> output_names, int output_index) {
  return holds(run_property_check(check_kind::always_false, rst_path, automaton, output_names,
                                  output_index));
}

int check_exists_true_property(std::string rst_path, b_automaton* automaton,
                               std::list<std::string> output_names, int output_index) {
  return holds(
      run_property_check(check_kind::exists_true, rst_path, automaton, output_names, output_index));
}

int check_exists_false_property(std::string rst_path, b_automaton* automaton,
                                std::list<std::string> output_names, int output_index) {
  return holds(run_property_check(check_kind::exists_false, rst_path, automaton, output_names,
                                  output_index));
}

int check_exh_exists_true_property(std::string rst_path, b_automaton* automaton,
                                   std::list<std::string> output_names, int output_index) {
  return holds(run_property_check(check_kind::exh_exists_true, rst_path, automaton, output_names,
                                  output_index));
}

int check_exh_exists_false_property(std::string rst_path, b_automaton* automaton,
                                    std::list<std::string> output_names, int output_index) {
  return holds(run_property_check(check_kind::exh_exists_false, rst_path, automaton, output_names,
                                  output_index));
}

int check_backward_always_false_property(std::string rst_path, b_automaton* automaton,
                                         std::list<std::string> output_names, int output_index) {
  return holds(run_property_check(check_kind::backward_always_false, rst_path, automaton,
                                  output_names, output_index));
}
