#include "check/checks.h"

#include <iostream>

#include "automaton/b_automaton.h"
#include "check/check_kinds.h"

namespace {

const forward_property always_true{" IS ALWAYS TRUE", 1, true};
const forward_property always_false{" IS ALWAYS FALSE", 0, true};
const forward_property exists_true{" EXISTS AS TRUE", 1, false};
const forward_property exists_false{" EXISTS AS FALSE", 0, false};
const exhaustive_property exh_exists_true{" EXHAUSTIVE EXISTS AS TRUE", 1};
const exhaustive_property exh_exists_false{" EXHAUSTIVE EXISTS AS FALSE", 0};

}  // namespace

check_stats run_property_check(check_kind kind, const std::string& rst_path, b_automaton* automaton,
                               const std::list<std::string>& output_names, int output_index,
                               const check_params& params) {
  if (automaton == nullptr || output_index < 0 || output_index >= automaton->nb_outputs()) {
    const diag_sink& diag = automaton != nullptr ? automaton->diagnostics() : default_diag_sink();
    diag.error("no output at position ", output_index, ": nothing checked");
    return check_stats{};
  }
  switch (kind) {
    case check_kind::always_true:
      return forward_check(always_true, rst_path, automaton, output_index, params);
    case check_kind::always_false:
      return forward_check(always_false, rst_path, automaton, output_index, params);
    case check_kind::exists_true:
      return forward_check(exists_true, rst_path, automaton, output_index, params);
    case check_kind::exists_false:
      return forward_check(exists_false, rst_path, automaton, output_index, params);
    case check_kind::exh_exists_true:
      return exhaustive_check(exh_exists_true, rst_path, automaton, output_names, output_index,
                              params);
    case check_kind::exh_exists_false:
      return exhaustive_check(exh_exists_false, rst_path, automaton, output_names, output_index,
                              params);
    case check_kind::backward_always_false:
      return backward_check(rst_path, automaton, output_index, params);
  }
  return check_stats{};
}

int check_always_true_property(std::string rst_path, b_automaton* automaton,
                               std::list<std::string> output_names, int output_index) {
  return run_property_check(check_kind::always_true, rst_path, automaton, output_names, output_index)
      .verdict;
}

int check_always_false_property(std::string rst_path, b_automaton* automaton,
                                std::list<std::string> output_names, int output_index) {
  return run_property_check(check_kind::always_false, rst_path, automaton, output_names,
                            output_index)
      .verdict;
}

int check_exists_true_property(std::string rst_path, b_automaton* automaton,
                               std::list<std::string> output_names, int output_index) {
  return run_property_check(check_kind::exists_true, rst_path, automaton, output_names, output_index)
      .verdict;
}

int check_exists_false_property(std::string rst_path, b_automaton* automaton,
                                std::list<std::string> output_names, int output_index) {
  return run_property_check(check_kind::exists_false, rst_path, automaton, output_names,
                            output_index)
      .verdict;
}

int check_exh_exists_true_property(std::string rst_path, b_automaton* automaton,
                                   std::list<std::string> output_names, int output_index) {
  return run_property_check(check_kind::exh_exists_true, rst_path, automaton, output_names,
                            output_index)
      .verdict;
}

int check_exh_exists_false_property(std::string rst_path, b_automaton* automaton,
                                    std::list<std::string> output_names, int output_index) {
  return run_property_check(check_kind::exh_exists_false, rst_path, automaton, output_names,
                            output_index)
      .verdict;
}

int check_backward_always_false_property(std::string rst_path, b_automaton* automaton,
                                         std::list<std::string> output_names, int output_index) {
  return run_property_check(check_kind::backward_always_false, rst_path, automaton, output_names,
                            output_index)
      .verdict;
}
