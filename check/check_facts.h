// The facts that tell the seven checks apart, kept in one table: the command-line name, the
// property text of the report, the wording of the verdict and the question asked. The
// window, the batch program, the benchmarks and the tests read them from here.
#pragma once

#include <array>

#include "automaton/property.h"
#include "check/checks.h"

struct check_facts {
  check_kind kind;
  const char* option;        // command-line name: "always-true", "backtrack", ...
  const char* report_title;  // property text of the report header
  const char* holds;         // verdict wording after "output NAME" when the property holds
  const char* fails;         // the same when it fails
  property_kind property;    // the question over the reachable transitions
  bool exists;               // paths are reported when it holds (else when it fails)
  bool exhaustive;           // enumerates every path without a repeated state
};

// The seven checks in the order of the check buttons.
extern const std::array<check_facts, 7> all_check_facts;

const check_facts& facts_of(check_kind kind);
