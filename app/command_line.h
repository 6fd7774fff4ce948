#pragma once

#include <string>

#include "app/engine_registry.h"

// What the entry point does with its argument vector. Only the first argument
// after the program name is examined (after "--engine NAME" and
// "--trace-inputs", in any order, the one after them); any further ones are
// ignored. An argument that does not start with "-"
// names a circuit to load at start.
enum class command_line_action {
  exit_silently,  // no argument vector at all: end at once with status 0
  start_window,   // the program name alone, or followed by a circuit file
  show_message,   // an information switch or an unknown option: one box, status 0
};

struct command_line_result {
  command_line_action action = command_line_action::start_window;
  std::string message;  // text of the information box for show_message
  std::string file;     // start_window: a circuit to load at start (empty: none)
  // start_window: the engine of the checks ("--engine NAME"); state by state by default
  const engine_entry* engine = &engine_named("explicit");
  // start_window: the engine's traces on the error stream ("--trace-inputs")
  bool trace_inputs = false;
};

command_line_result parse_command_line(int argc, const char* const* argv);

// The two-line banner answered to "-h" and "-v".
std::string banner_text();
