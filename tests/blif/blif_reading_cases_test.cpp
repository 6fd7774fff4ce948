// What the reader makes of one file: accepted or refused, and the exact alerts,
// each ending with the line it is about ("c.blif:N:"), as the window's box shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blif_test_support.h"

namespace {

// One text with its full outcome. The alerts are compared as a whole list, so an extra, missing or
// reordered alert fails the case as surely as a wrong word.
struct reading_case {
  const char* what;
  const char* text;
  bool accepted;
  // Empty for an accepted text: reading it must raise no alert at all.
  std::vector<std::string> alerts;
};

const reading_case reading_cases[] = {
    {"comment line then blank line", ".model m\n.inputs a\n# c\n\n.outputs y\n.names a y\n1 1\n.end\n",
     true, {}},
    {"line of blanks and tabs", ".model m\n.inputs a\n \t \n.outputs y\n.names a y\n1 1\n\t\n.end\n",
     true, {}},
    {"comment and blank lines inside a table",
     ".model m\n.inputs a b\n.outputs y\n.names a b y\n11 1\n# c\n  \n0- 1\n.end\n", true, {}},
    {"bad character in a cover row",
     ".model m\n.inputs a b\n.outputs y\n.names a b y\n1201 1\n.end\n", false,
     {"PARSING ERROR: character not accepted in a cover row, only 0, 1 and - are !\n"
      " --> Found: \"2\"\nc.blif:5:"}},
    {"bad character opening a cover row",
     ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n%1 1\n.end\n", false,
     {"PARSING ERROR: character not accepted in a cover row, only 0, 1 and - are !\n"
      " --> Found: \"%\"\nc.blif:6:"}},
    {"bad character as a latch's initial value",
     ".model m\n.inputs a\n.outputs y\n.latch n q %1\n.names a n\n1 1\n.names q y\n1 1\n.end\n", false,
     {"PARSING ERROR: latch initial value not accepted, only 0 and 1 are !\n"
      " --> Found: \"%\"\nc.blif:4:"}},
    {"initial value 2: either value",
     ".model m\n.inputs a\n.outputs y\n.latch n q 2\n.names a n\n1 1\n.names q y\n1 1\n.end\n",
     true, {}},
    {"initial value 4",
     ".model m\n.inputs a\n.outputs y\n.latch n q 4\n.names a n\n1 1\n.names q y\n1 1\n.end\n",
     false,
     {"PARSING ERROR: latch initial value not accepted, only 0 and 1 are !\n"
      " --> Found: \"4\"\nc.blif:4:"}},
    {"two tables for one signal",
     ".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n\n.names a y\n0 1\n.end\n", false,
     {"PARSING ERROR: signal defined by two tables !\n --> Found Signal: \"y\"\n"
      " --> Lines: 4 and 7\nc.blif:7:"}},
    {"syntax error", ".model m\n.outputs y\n.inputs a\n.end\n", false,
     {"syntax error, unexpected TOKEN_inputs, expecting TOKEN_latch or TOKEN_names or "
      "TOKEN_end\nc.blif:3:"}},
    {"syntax error on a line end", ".model m\n.names\n1\n.end\n", false,
     {"syntax error, unexpected TOKEN_NL, expecting TOKEN_ident\nc.blif:2:"}},
    {"declaration error", ".model m\n.inputs a\n.latch b a 0\n.end\n", false,
     {"PARSING ERROR: latch output is also a primary input !\n"
      " --> Found Signal: \"a\"\nc.blif:3:"}},
    {"cover row longer than its table", ".model m\n.inputs a\n.outputs b\n.names a b\n111\n.end\n",
     false, {"error in blif definition about \"b\" variable\nc.blif:4:"}},
};

// Each text goes through the whole read, and its result is checked in three places: the circuit's
// status, the recorded alerts and the error stream.
TEST(BlifReadingCases, StatusAndLocatedAlerts) {
  for (const reading_case& c : reading_cases) {
    SCOPED_TRACE(c.what);
    const recorded_read r = read_text(c.text);
    EXPECT_EQ(r.circuit.ok(), c.accepted) << r.err;
    EXPECT_EQ(r.alerts, c.alerts);
    // On the error stream the location leads the message's first line.
    for (const std::string& alert : c.alerts) {
      // The message itself may span several lines, such as the "--> Found" ones, so the cut is
      // made at the last line break, which leaves just the location after it.
      const std::size_t cut = alert.rfind('\n');
      // For example, "syntax error, ...\nc.blif:3:" becomes "c.blif:3: syntax error, ...\n".
      const std::string stream_form = alert.substr(cut + 1) + " " + alert.substr(0, cut) + "\n";
      EXPECT_NE(r.err.find(stream_form), std::string::npos) << r.err;
    }
  }
}

}  // namespace
