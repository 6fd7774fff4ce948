#include "app/verdicts.h"

namespace {

struct check_wording {
  check_kind kind;
  const char* name;
  const char* holds;  // verdict non-zero
  const char* fails;  // verdict 0
};

constexpr const char* results_in = " \n\nresults in ";

// The backward check fails with the wording of "Always FALSE", and the
// exhaustive checks word their verdicts like the plain exists checks.
constexpr std::array<check_wording, 7> wordings = {{
    {check_kind::always_true, "always-true", " always true: \n\n PROPERTY VERIFIED!",
     " always true: FALSE PROPERTY!"},
    {check_kind::always_false, "always-false", " always false: \n\n PROPERTY VERIFIED!",
     " always false: FALSE PROPERTY!"},
    {check_kind::backward_always_false, "backtrack", " always false by backtract: \n\n PROPERTY VERIFIED!",
     " always false: FALSE PROPERTY!"},
    {check_kind::exists_true, "exists-true", " exists as true: \n\n PROPERTY VERIFIED!",
     " exists as true: FALSE PROPERTY!"},
    {check_kind::exists_false, "exists-false", " exists as false: \n\n PROPERTY VERIFIED!",
     " exists as false: FALSE PROPERTY!"},
    {check_kind::exh_exists_true, "exh-exists-true", " exists as true: \n\n PROPERTY VERIFIED!",
     " exists as true: FALSE PROPERTY!"},
    {check_kind::exh_exists_false, "exh-exists-false",
     " exists as false: \n\n PROPERTY VERIFIED!", " exists as false: FALSE PROPERTY!"},
}};

const check_wording& wording_of(check_kind kind) {
  for (const check_wording& w : wordings) {
    if (w.kind == kind) return w;
  }
  return wordings[0];
}

}  // namespace

const char* check_option_name(check_kind kind) { return wording_of(kind).name; }

std::optional<check_kind> check_kind_from_option(const std::string& name) {
  for (const check_wording& w : wordings) {
    if (name == w.name) return w.kind;
  }
  return std::nullopt;
}

bool check_kind_is_exists(check_kind kind) {
  return kind == check_kind::exists_true || kind == check_kind::exists_false ||
         kind == check_kind::exh_exists_true || kind == check_kind::exh_exists_false;
}

std::string verdict_message(check_kind kind, bool holds, const std::string& output_name,
                            const std::string& rst_name, bool report_written) {
  const check_wording& w = wording_of(kind);
  std::string text = "output " + output_name + (holds ? w.holds : w.fails);
  if (report_written && holds == check_kind_is_exists(kind)) text += results_in + rst_name;
  return text;
}

std::string unknown_verdict_message(check_kind kind, const std::string& output_name,
                                    const std::string& stopped_by) {
  // The wording of the check up to its colon, as in the holds text.
  const std::string holds = wording_of(kind).holds;
  const std::string question = holds.substr(0, holds.find(':') + 1);
  const std::string why =
      stopped_by == "interrupted" ? "an interruption" : "the " + stopped_by;
  return "output " + output_name + question + " UNKNOWN, stopped by " + why;
}
