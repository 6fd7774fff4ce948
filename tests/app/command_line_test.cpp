/*
 * Passes hand-built argument vectors to parse_command_line and compares the returned action,
 * message, file, engine and limits with expected values. Table rows hold the arguments without the
 * closing null pointer; a loop copies the row, appends the null and passes the count without it.
 * The cases together fix the reading order: options count until the file name, and what follows
 * the file is ignored. No window or file is opened, so the paths in the rows need not exist. The
 * help text is compared with the engine registry, which ties the two together.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Expected for both -h and -v. The comparison is exact, so the leading spaces and the line break
// belong to the text.
const std::string banner =
    "        quorvane: symbolic analyser of blif files\n        author Vellmar, version 0.3.1";
const std::string unknown = "unknown option ...try no option or -h !";

// One call and its outcome. args starts with the program name and leaves out the closing null, so
// args.size() is the argument count to pass.
struct command_case {
  std::vector<const char*> args;
  command_line_action action;
  std::string message;
};

TEST(CommandLine, OnlyTheFirstArgumentDecides) {
  // The rows cover near misses as well: -H and -help are unknown options although -h and --help
  // are known, and an empty argument is unknown too, not a file name and not the same as no
  // argument. In the row with circuit.blif the later -h has no effect.
  const std::vector<command_case> cases = {
      {{"quorvane"}, command_line_action::start_window, ""},
      {{"quorvane", "-h"}, command_line_action::show_message, banner},
      {{"quorvane", "-v"}, command_line_action::show_message, banner},
      {{"quorvane", "-h", "extra", "-x"}, command_line_action::show_message, banner},
      {{"quorvane", "-H"}, command_line_action::show_message, unknown},
      {{"quorvane", "--help", "-h"}, command_line_action::print_help, help_text()},
      {{"quorvane", "-help"}, command_line_action::show_message, unknown},
      {{"quorvane", "circuit.blif", "-h"}, command_line_action::start_window, ""},
      {{"quorvane", ""}, command_line_action::show_message, unknown},
  };
  for (const command_case& c : cases) {
    std::vector<const char*> argv = c.args;
    // The null goes into a copy, so c.args.size() still gives the count without it. {"quorvane",
    // "-h"} is passed as count 2 with a three-element array, the layout that main receives.
    argv.push_back(nullptr);
    const command_line_result r = parse_command_line(static_cast<int>(c.args.size()), argv.data());
    EXPECT_EQ(r.action, c.action) << c.args.size() << " arguments, first " << c.args.back();
    EXPECT_EQ(r.message, c.message) << c.args.back();
  }
}

// The -v behind the file must not bring up the banner: the window starts with the file. Without a
// file argument the field is an empty string.
TEST(CommandLine, AFileIsLoadedAtStart) {
  const char* with_file[] = {"quorvane", "dir/c.blif", "-v", nullptr};
  const command_line_result r = parse_command_line(3, with_file);
  EXPECT_EQ(r.action, command_line_action::start_window);
  EXPECT_EQ(r.file, "dir/c.blif");
  const char* alone[] = {"quorvane", nullptr};
  EXPECT_EQ(parse_command_line(1, alone).file, "");
}

TEST(CommandLine, EngineAndTraceAreChosenBeforeTheFile) {
  struct engine_case {
    std::vector<const char*> args;
    command_line_action action;
    // "remembered" is this test's own word for a result whose engine is not set; it is not an
    // engine name.
    std::string engine;
    std::string file;
    bool trace_inputs = false;
  };
  const std::vector<engine_case> cases = {
      {{"quorvane"}, command_line_action::start_window, "remembered", ""},
      {{"quorvane", "--engine", "symbolic"}, command_line_action::start_window,
       "symbolic", ""},
      {{"quorvane", "--engine", "sat", "c.blif"}, command_line_action::start_window,
       "sat", "c.blif"},
      {{"quorvane", "--engine", "fast"}, command_line_action::show_message,
       "remembered", ""},
      {{"quorvane", "--engine"}, command_line_action::show_message, "remembered",
       ""},
      {{"quorvane", "c.blif", "--engine", "symbolic"}, command_line_action::start_window,
       "remembered", "c.blif"},
      {{"quorvane", "--trace-inputs", "c.blif"}, command_line_action::start_window,
       "remembered", "c.blif", true},
      {{"quorvane", "--engine", "symbolic", "--trace-inputs"}, command_line_action::start_window,
       "symbolic", "", true},
      {{"quorvane", "--trace-inputs", "--engine", "sat", "c.blif"},
       command_line_action::start_window, "sat", "c.blif", true},
      {{"quorvane", "c.blif", "--trace-inputs"}, command_line_action::start_window,
       "remembered", "c.blif"},
  };
  // The row "c.blif --engine symbolic" expects "remembered", because reading stops at the file,
  // while "--trace-inputs --engine sat c.blif" sets all three fields.
  for (const engine_case& c : cases) {
    std::vector<const char*> argv = c.args;
    argv.push_back(nullptr);
    const command_line_result r = parse_command_line(static_cast<int>(c.args.size()), argv.data());
    EXPECT_EQ(r.action, c.action) << c.args.back();
    EXPECT_EQ(r.engine ? r.engine->name : "remembered", c.engine) << c.args.back();
    EXPECT_EQ(r.file, c.file) << c.args.back();
    EXPECT_EQ(r.trace_inputs, c.trace_inputs) << c.args.back();
    // An engine name that is not known and an --engine without a value give the same text.
    if (c.action == command_line_action::show_message) {
      EXPECT_EQ(r.message, unknown);
    }
  }
}

TEST(CommandLine, LimitsAreReadBeforeTheFile) {
  const char* all[] = {"quorvane", "--time-limit", "2.5", "--memory-limit", "3G",
                       "--max-report-size", "512M", "--engine", "auto", "c.blif", nullptr};
  // Ten is the number of strings before the null. The limits come back as the text that was typed,
  // "2.5" or "3G", not as converted numbers.
  const command_line_result r = parse_command_line(10, all);
  EXPECT_EQ(r.action, command_line_action::start_window);
  EXPECT_EQ(r.time_limit, std::optional<std::string>("2.5"));
  EXPECT_EQ(r.memory_limit, std::optional<std::string>("3G"));
  EXPECT_EQ(r.report_limit, std::optional<std::string>("512M"));
  EXPECT_STREQ(r.engine->name, "auto");
  EXPECT_EQ(r.file, "c.blif");
  const char* none[] = {"quorvane", "c.blif", nullptr};
  const command_line_result plain = parse_command_line(2, none);
  EXPECT_FALSE(plain.time_limit || plain.memory_limit || plain.report_limit);

  // A value that does not read is named in the box; a missing one is an unknown option.
  const std::vector<command_case> refused = {
      {{"quorvane", "--time-limit", "soon"}, command_line_action::show_message,
       "--time-limit: \"soon\" is not a number of seconds"},
      {{"quorvane", "--time-limit", "0"}, command_line_action::show_message,
       "--time-limit: \"0\" is not a number of seconds"},
      {{"quorvane", "--memory-limit", "3Q"}, command_line_action::show_message,
       "--memory-limit: \"3Q\" is not a size (bytes, or a number with K, M, G or T)"},
      {{"quorvane", "--max-report-size", "-1"}, command_line_action::show_message,
       "--max-report-size: \"-1\" is not a size (bytes, or a number with K, M, G or T)"},
      {{"quorvane", "--max-report-size"}, command_line_action::show_message, unknown},
  };
  // Reading the value happens during parsing, so a bad one is refused before a window starts. Zero
  // seconds and a size of -1 are refused like plain words.
  for (const command_case& c : refused) {
    std::vector<const char*> argv = c.args;
    argv.push_back(nullptr);
    const command_line_result bad = parse_command_line(static_cast<int>(c.args.size()), argv.data());
    EXPECT_EQ(bad.action, c.action) << c.args.back();
    EXPECT_EQ(bad.message, c.message) << c.args.back();
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndEngine) {
  const std::string help = help_text();
  for (const char* option : {"--engine", "--time-limit", "--memory-limit", "--max-report-size",
                             "--trace-inputs", "--help", "-h, -v"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  // The search is for the name followed by a colon and a space, so a registry entry that the help
  // does not describe makes this fail.
  for (const engine_entry& e : engine_registry())
    EXPECT_NE(help.find(std::string(e.name) + ": "), std::string::npos) << e.name;
}

// With a count of 0 there is no program name either, so the null vector must not be read.
TEST(CommandLine, NoArgumentVectorEndsSilently) {
  EXPECT_EQ(parse_command_line(0, nullptr).action, command_line_action::exit_silently);
}

}  // namespace
