/*
 * Words the outcome of a check for the user from the table of check facts, and maps checks to
 * their option names and back. A decided check goes through verdict_message, a stopped one through
 * unknown_verdict_message.
 */
#include "app/verdicts.h"

#include "check/check_facts.h"

namespace {

constexpr const char* results_in = " \n\nresults in ";

}  // namespace

const char* check_option_name(check_kind kind) { return facts_of(kind).option; }

std::optional<check_kind> check_kind_from_option(const std::string& name) {
  for (const check_facts& f : all_check_facts) {
    if (name == f.option) return f.kind;
  }
  return std::nullopt;
}

bool check_kind_is_exists(check_kind kind) { return facts_of(kind).exists; }

std::string verdict_message(check_kind kind, bool holds, const std::string& output_name,
                            const std::string& rst_name, bool report_written) {
  const check_facts& w = facts_of(kind);
  std::string text = "output " + output_name + (holds ? w.holds : w.fails);
  // The flags are equal when an existence check holds or, as false == false, when an "always"
  // check fails.
  if (report_written && holds == check_kind_is_exists(kind)) text += results_in + rst_name;
  return text;
}

std::string unknown_verdict_message(check_kind kind, const std::string& output_name,
                                    const check_result& result) {
  // The wording of the check up to its colon, as in the holds text.
  const std::string holds = facts_of(kind).holds;
  // The + 1 keeps the colon. Without one, npos + 1 wraps to 0 and the question is empty.
  const std::string question = holds.substr(0, holds.find(':') + 1);
  const std::string why = result.stopped_by == stop_reason::interrupted
                              ? std::string("an interruption")
                              : "the " + result.stop_text();
  return "output " + output_name + question + " UNKNOWN, stopped by " + why;
}
