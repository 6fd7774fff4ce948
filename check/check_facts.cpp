/*
 * Holds one row of names, report wording and flags for each kind of check, and finds a row by
 * searching for its kind. Nothing here changes at run time, so a reference returned by the lookup
 * stays good for the rest of the program.
 */
#include "check/check_facts.h"

#include "report/report_texts.h"

// The backward check fails with the wording of "Always FALSE", and the exhaustive checks
// word their verdicts like the plain exists checks.
const std::array<check_facts, 7> all_check_facts = {{
    {check_kind::always_true, "always-true", report_text::always_true,
     " always true: \n\n PROPERTY VERIFIED!", " always true: FALSE PROPERTY!",
     property_kind::always_true, false, false},
    {check_kind::always_false, "always-false", report_text::always_false,
     " always false: \n\n PROPERTY VERIFIED!", " always false: FALSE PROPERTY!",
     property_kind::always_false, false, false},
    {check_kind::backward_always_false, "backtrack", report_text::backtrack,
     " always false by backtract: \n\n PROPERTY VERIFIED!", " always false: FALSE PROPERTY!",
     property_kind::always_false, false, false},
    {check_kind::exists_true, "exists-true", report_text::exists_true,
     " exists as true: \n\n PROPERTY VERIFIED!", " exists as true: FALSE PROPERTY!",
     property_kind::exists_true, true, false},
    {check_kind::exists_false, "exists-false", report_text::exists_false,
     " exists as false: \n\n PROPERTY VERIFIED!", " exists as false: FALSE PROPERTY!",
     property_kind::exists_false, true, false},
    {check_kind::exh_exists_true, "exh-exists-true", " EXHAUSTIVE EXISTS AS TRUE",
     " exists as true: \n\n PROPERTY VERIFIED!", " exists as true: FALSE PROPERTY!",
     property_kind::exists_true, true, true},
    {check_kind::exh_exists_false, "exh-exists-false", " EXHAUSTIVE EXISTS AS FALSE",
     " exists as false: \n\n PROPERTY VERIFIED!", " exists as false: FALSE PROPERTY!",
     property_kind::exists_false, true, true},
}};

const check_facts& facts_of(check_kind kind) {
  // The kind stored in the row decides, not its position, because the table and the enum are
  // ordered differently: exists_true has enum value 2 but sits at index 3, and indexing by the
  // enum value would give the backward row.
  for (const check_facts& f : all_check_facts)
    if (f.kind == kind) return f;
  // A kind without a row gets the always-true row, so callers receive a valid reference but no
  // sign that the search failed.
  return all_check_facts[0];
}
