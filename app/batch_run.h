#pragma once

#include <ostream>
#include <string>

#include "app/batch_options.h"

// Exit statuses of quorvane-check.
inline constexpr int batch_all_hold = 0;
inline constexpr int batch_some_fail = 1;
inline constexpr int batch_error = 2;

// Loads the circuit as the window does and runs every requested check on every
// requested output, printing one line per output and check on `out`. Messages
// go to `err`; the engine's own traces go to the standard error stream unless
// options.quiet. Returns one of the statuses above; never ends the process.
int run_batch(const batch_options& options, std::ostream& out, std::ostream& err);

// `text` as a JSON string literal, quotes included.
std::string json_string(const std::string& text);
