/*
 * Turns the argument vector of the window program into one command_line_result, and builds the
 * help and banner texts that some results carry. Options are consumed from the front, one or two
 * arguments at a time, until an argument is none of them; that argument, or the end of the vector,
 * then picks the action. A bad option value ends the reading at once with a message result. The
 * engine table supplies both the names accepted after --engine and their lines in the help.
 */
#include "app/command_line.h"

#include <cstring>

#include "app/version.h"
#include "app/window_settings.h"

namespace {
// Also the answer to an option whose value is missing and to an engine name that is not in the
// table.
constexpr const char* unknown_option_text = "unknown option ...try no option or -h !";

bool is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }
}  // namespace

std::string banner_text() {
  return std::string("        quorvane: symbolic analyser of blif files\n"
                     "        author Vellmar, version ") +
         quorvane_version;
}

std::string help_text() {
  std::string engines;
  for (const engine_entry& e : engine_registry())
    engines += std::string("                          ") + e.name + ": " + e.help + "\n";
  return std::string("usage: quorvane [OPTION]... [FILE]\n"
                     "The window for checking the outputs of a circuit in BLIF or AIGER: FILE, "
                     "when given, is loaded at start.\n\n"
                     "  --engine NAME           the engine of the checks (the window's engine "
                     "choice):\n") +
         engines +
         "  --time-limit SECONDS    stop a check after this long, verdict unknown\n"
         "  --memory-limit SIZE     stop a check when the program holds this much memory\n"
         "  --max-report-size SIZE  stop a check when its report reaches this size\n"
         "  --trace-inputs          trace the engine's input cases on the error stream\n"
         "  --help                  print this help and end\n"
         "  -h, -v                  show the version in a box and end\n\n"
         "A SIZE is a number of bytes, or a number followed by K, M, G or T (powers of 1024).\n"
         "The options set the window's fields at start; the window remembers its fields\n"
         "between runs. After a check with a witness, Witness draws it as a waveform and\n"
         "Save VCD... writes it as quorvane-check --vcd does.\n";
}

command_line_result parse_command_line(int argc, const char* const* argv) {
  command_line_result result;
  // Tested before argv is touched, since the loop below reads its entries.
  if (argc <= 0 || argv == nullptr) {
    result.action = command_line_action::exit_silently;
    return result;
  }
  // Returns a copy of the result, so fields set by earlier options travel with the message.
  auto refuse = [&result](const std::string& text) {
    result.action = command_line_action::show_message;
    result.message = text;
    return result;
  };
  int first = 1;
  // A null entry ends the options just as argc does. With "--time-limit 60 a.blif", first goes
  // from 1 to 3, then "a.blif" clears `more` and first stays on it for the code below.
  for (bool more = true; more && argc > first && argv[first] != nullptr;) {
    const char* option = argv[first];
    // Null when the option is the last argument, so the branches that take a value test it before
    // using it.
    const char* value = argc > first + 1 ? argv[first + 1] : nullptr;
    if (is(option, "--trace-inputs")) {
      result.trace_inputs = true;
      first += 1;
    } else if (is(option, "--engine")) {
      const engine_entry* engine = value != nullptr ? find_engine(value) : nullptr;
      if (!engine) return refuse(unknown_option_text);
      result.engine = engine;
      first += 2;
    } else if (is(option, "--time-limit")) {
      if (value == nullptr) return refuse(unknown_option_text);
      // The parsed number is dropped: the text itself is kept, because it fills the window's
      // field.
      if (!parse_seconds(value))
        return refuse(std::string("--time-limit: \"") + value + "\" is not a number of seconds");
      result.time_limit = value;
      first += 2;
    } else if (is(option, "--memory-limit") || is(option, "--max-report-size")) {
      // Both sizes share these tests; the option's name then picks the field that is assigned.
      if (value == nullptr) return refuse(unknown_option_text);
      if (!parse_size(value))
        return refuse(std::string(option) + ": \"" + value +
                      "\" is not a size (bytes, or a number with K, M, G or T)");
      (is(option, "--memory-limit") ? result.memory_limit : result.report_limit) = value;
      first += 2;
    } else {
      more = false;
    }
  }
  if (argc <= first || argv[first] == nullptr) {
    result.action = command_line_action::start_window;
    return result;
  }
  // An empty argument is no file name: it fails this test, matches no switch below and is refused
  // as an unknown option.
  if (argv[first][0] != '\0' && argv[first][0] != '-') {
    result.file = argv[first];
    return result;
  }
  if (is(argv[first], "--help")) {
    result.action = command_line_action::print_help;
    result.message = help_text();
    return result;
  }
  // Reached after the options too, so "--trace-inputs -v" still shows the banner.
  const bool is_switch = is(argv[first], "-h") || is(argv[first], "-v");
  return refuse(is_switch ? banner_text() : unknown_option_text);
}
