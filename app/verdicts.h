#pragma once

#include <array>
#include <optional>
#include <string>

#include "check/checks.h"

// Command-line name of a check ("always-true", "backtrack", "exh-exists-false", ...).
const char* check_option_name(check_kind kind);
std::optional<check_kind> check_kind_from_option(const std::string& name);

// Whether the check asks for existence, so that its report holds paths when the
// property holds (for the "always" checks, when it fails).
bool check_kind_is_exists(check_kind kind);

// Text of the information box after a check: "output " + name + the verdict
// wording, followed by "results in " and the result file's path when the
// verdict rests on paths found and the report was written.
std::string verdict_message(check_kind kind, bool holds, const std::string& output_name,
                            const std::string& rst_name, bool report_written = true);

// The wording of a check that ended before its verdict was known: "output " + name
// + the check's wording + " UNKNOWN, stopped by the " + the reason's text ("time
// limit", "node limit", ...; an interruption reads "stopped by an interruption").
std::string unknown_verdict_message(check_kind kind, const std::string& output_name,
                                    const check_result& result);
