#include "app/command_line.h"

#include <cstring>

#include "app/version.h"

namespace {
constexpr const char* unknown_option_text = "unknown option ...try no option or -h !";
}

std::string banner_text() {
  return std::string("        quorvane: symbolic analyser of blif files\n"
                     "        author Vellmar, version ") +
         quorvane_version;
}

command_line_result parse_command_line(int argc, const char* const* argv) {
  command_line_result result;
  if (argc <= 0 || argv == nullptr) {
    result.action = command_line_action::exit_silently;
    return result;
  }
  int first = 1;
  for (bool more = true; more && argc > first && argv[first] != nullptr;) {
    if (std::strcmp(argv[first], "--trace-inputs") == 0) {
      result.trace_inputs = true;
      first += 1;
    } else if (std::strcmp(argv[first], "--engine") == 0) {
      const engine_entry* engine =
          argc > first + 1 && argv[first + 1] != nullptr ? find_engine(argv[first + 1])
                                                         : nullptr;
      if (!engine) {
        result.action = command_line_action::show_message;
        result.message = unknown_option_text;
        return result;
      }
      result.engine = engine;
      first += 2;
    } else {
      more = false;
    }
  }
  if (argc <= first || argv[first] == nullptr) {
    result.action = command_line_action::start_window;
    return result;
  }
  if (argv[first][0] != '\0' && argv[first][0] != '-') {
    result.file = argv[first];
    return result;
  }
  result.action = command_line_action::show_message;
  const bool is_switch =
      std::strcmp(argv[first], "-h") == 0 || std::strcmp(argv[first], "-v") == 0;
  result.message = is_switch ? banner_text() : unknown_option_text;
  return result;
}
