// What a property looks for among the reachable transitions, in one place for every engine:
// a transition is a target when it breaks an "always" property or satisfies an "exists" one.
// An output with no value breaks "always" and never satisfies "exists".
#pragma once

#include <cstdint>

#include "automaton/property.h"

// True for "always true" and "always false": the property holds exactly when no reachable
// transition is a target; an "exists" property holds exactly when one is.
constexpr bool is_always(property_kind kind) {
  return kind == property_kind::always_true || kind == property_kind::always_false;
}

// The target set as a function of the output: the output's function, its negation, every
// transition, or none (the last two for an output with no value).
enum class target_form { output, negated_output, every_transition, no_transition };

constexpr target_form target_of(property_kind kind, bool output_has_value) {
  if (!output_has_value) return is_always(kind) ? target_form::every_transition
                                                : target_form::no_transition;
  switch (kind) {
    case property_kind::always_false:
    case property_kind::exists_true:
      return target_form::output;
    case property_kind::always_true:
    case property_kind::exists_false:
      return target_form::negated_output;
  }
  return target_form::no_transition;
}

// True when a transition whose output shows `value` (0, 1, or no value) is a target: the last
// step of every witness run must show this.
constexpr bool shows_target(property_kind kind, std::int8_t value) {
  switch (kind) {
    case property_kind::always_true: return value != 1;
    case property_kind::always_false: return value != 0;
    case property_kind::exists_true: return value == 1;
    case property_kind::exists_false: return value == 0;
  }
  return false;
}
