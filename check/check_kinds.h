// Internal: the three families of checks and what distinguishes their members.
#pragma once

#include <string>

#include "check/checks.h"

struct forward_property {
  const char* text;    // property text of the report header
  property_kind kind;  // which transitions are cases (automaton/property_target.h)
};

struct exhaustive_property {
  const char* text;
  int wanted;  // a transition giving the output this value is a good case
};

check_result forward_check(const forward_property& property, const std::string& rst_path,
                           b_automaton* automaton, int output_index, const check_params& params);
check_result exhaustive_check(const exhaustive_property& property, const std::string& rst_path,
                              b_automaton* automaton, std::list<std::string> output_names,
                              int output_index, const check_params& params);
check_result backward_check(const std::string& rst_path, b_automaton* automaton, int output_index,
                            const check_params& params);
