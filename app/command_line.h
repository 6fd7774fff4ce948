#pragma once

#include <optional>
#include <string>

#include "app/engine_registry.h"

// What the entry point does with its argument vector. The options
// "--engine NAME", "--time-limit SECONDS", "--memory-limit SIZE",
// "--max-report-size SIZE" and "--trace-inputs" come first, in any order; the
// argument after them decides, and any further ones are ignored. An argument
// that does not start with "-" names a circuit to load at start.
enum class command_line_action {
  exit_silently,  // no argument vector at all: end at once with status 0
  start_window,   // the program name alone, or followed by a circuit file
  show_message,   // an information switch or an unknown option: one box, status 0
  print_help,     // "--help": the options on standard output, status 0
};

struct command_line_result {
  command_line_action action = command_line_action::start_window;
  std::string message;  // text of the information box for show_message, of the help for print_help
  std::string file;     // start_window: a circuit to load at start (empty: none)
  // start_window: the engine of the checks ("--engine NAME"); none keeps the remembered one
  const engine_entry* engine = nullptr;
  // start_window: the limit fields as given; none keeps the remembered ones
  std::optional<std::string> time_limit;
  std::optional<std::string> memory_limit;
  std::optional<std::string> report_limit;
  // start_window: the engine's traces on the error stream ("--trace-inputs")
  bool trace_inputs = false;
};

command_line_result parse_command_line(int argc, const char* const* argv);

// The two-line banner answered to "-h" and "-v".
std::string banner_text();
// The options of the window program, as "--help" prints them.
std::string help_text();
