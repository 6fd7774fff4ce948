#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::string banner =
    "        quorvane: symbolic analyser of blif files\n        author Vellmar, version 0.3.1";
const std::string unknown = "unknown option ...try no option or -h !";

struct command_case {
  std::vector<const char*> args;
  command_line_action action;
  std::string message;
};

TEST(CommandLine, OnlyTheFirstArgumentDecides) {
  const std::vector<command_case> cases = {
      {{"quorvane"}, command_line_action::start_window, ""},
      {{"quorvane", "-h"}, command_line_action::show_message, banner},
      {{"quorvane", "-v"}, command_line_action::show_message, banner},
      {{"quorvane", "-h", "extra", "-x"}, command_line_action::show_message, banner},
      {{"quorvane", "-H"}, command_line_action::show_message, unknown},
      {{"quorvane", "--help"}, command_line_action::show_message, unknown},
      {{"quorvane", "circuit.blif", "-h"}, command_line_action::start_window, ""},
      {{"quorvane", ""}, command_line_action::show_message, unknown},
  };
  for (const command_case& c : cases) {
    std::vector<const char*> argv = c.args;
    argv.push_back(nullptr);
    const command_line_result r = parse_command_line(static_cast<int>(c.args.size()), argv.data());
    EXPECT_EQ(r.action, c.action) << c.args.size() << " arguments, first " << c.args.back();
    EXPECT_EQ(r.message, c.message) << c.args.back();
  }
}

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
    std::string engine;
    std::string file;
    bool trace_inputs = false;
  };
  const std::vector<engine_case> cases = {
      {{"quorvane"}, command_line_action::start_window, "explicit", ""},
      {{"quorvane", "--engine", "symbolic"}, command_line_action::start_window,
       "symbolic", ""},
      {{"quorvane", "--engine", "sat", "c.blif"}, command_line_action::start_window,
       "sat", "c.blif"},
      {{"quorvane", "--engine", "fast"}, command_line_action::show_message,
       "explicit", ""},
      {{"quorvane", "--engine"}, command_line_action::show_message, "explicit",
       ""},
      {{"quorvane", "c.blif", "--engine", "symbolic"}, command_line_action::start_window,
       "explicit", "c.blif"},
      {{"quorvane", "--trace-inputs", "c.blif"}, command_line_action::start_window,
       "explicit", "c.blif", true},
      {{"quorvane", "--engine", "symbolic", "--trace-inputs"}, command_line_action::start_window,
       "symbolic", "", true},
      {{"quorvane", "--trace-inputs", "--engine", "sat", "c.blif"},
       command_line_action::start_window, "sat", "c.blif", true},
      {{"quorvane", "c.blif", "--trace-inputs"}, command_line_action::start_window,
       "explicit", "c.blif"},
  };
  for (const engine_case& c : cases) {
    std::vector<const char*> argv = c.args;
    argv.push_back(nullptr);
    const command_line_result r = parse_command_line(static_cast<int>(c.args.size()), argv.data());
    EXPECT_EQ(r.action, c.action) << c.args.back();
    EXPECT_EQ(r.engine->name, c.engine) << c.args.back();
    EXPECT_EQ(r.file, c.file) << c.args.back();
    EXPECT_EQ(r.trace_inputs, c.trace_inputs) << c.args.back();
    if (c.action == command_line_action::show_message) {
      EXPECT_EQ(r.message, unknown);
    }
  }
}

TEST(CommandLine, NoArgumentVectorEndsSilently) {
  EXPECT_EQ(parse_command_line(0, nullptr).action, command_line_action::exit_silently);
}

}  // namespace
