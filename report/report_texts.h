// The words that more than one report writer puts in a result file: the property
// text of the headers, the rule line that closes a PATH block and the closing
// sentences of the backward layout.
#pragma once

#include "automaton/property.h"

namespace report_text {

inline constexpr const char* always_true = " IS ALWAYS TRUE";
inline constexpr const char* always_false = " IS ALWAYS FALSE";
inline constexpr const char* exists_true = " EXISTS AS TRUE";
inline constexpr const char* exists_false = " EXISTS AS FALSE";
inline constexpr const char* backtrack = " IS ALWAYS FALSE (by backtrack approach)";

inline constexpr const char* rule_line = "-----------------------------------------------";

// The backward layout's last line: the fixpoint covered the initial state (the
// property fails), or it stopped growing without covering it (the property holds).
inline constexpr const char* covered =
    "initial state reached: it exists a way to one or several states verifying the property ...";
inline constexpr const char* not_covered = "No covering of initial state: property always false!";

inline const char* property_title(property_kind kind) {
  switch (kind) {
    case property_kind::always_true:
      return always_true;
    case property_kind::always_false:
      return always_false;
    case property_kind::exists_true:
      return exists_true;
    case property_kind::exists_false:
      return exists_false;
  }
  return "";
}

}  // namespace report_text
