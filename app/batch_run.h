#pragma once

#include <ostream>
#include <string>

#include "app/batch_options.h"

// Exit statuses of quorvane-check. An error outweighs a failing property,
// which outweighs an unknown verdict. A run stopped by a signal ends with
// 128 + the signal's number instead (the program's entry point sees to that).
inline constexpr int batch_all_hold = 0;
inline constexpr int batch_some_fail = 1;
inline constexpr int batch_error = 2;
inline constexpr int batch_some_unknown = 3;

// The status of a run made of two parts with statuses `a` and `b`.
int combined_status(int a, int b);

// Loads each circuit as the window does and runs every requested check on every
// requested output, printing one line per output and check on `out`. Messages
// go to `err`; the engine's own traces too, when options.trace_inputs asks for
// them and not options.quiet. A circuit that cannot be read does not stop the run. Once
// options.stop is set, the running check ends and no other starts. Returns one
// of the statuses above; never ends the process.
int run_batch(const batch_options& options, std::ostream& out, std::ostream& err);

// `text` as a JSON string literal, quotes included.
std::string json_string(const std::string& text);
