// The declaration pre-pass: words, comments, continuations, the groups collected
// and the errors that forbid declaring a circuit.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "blif/blif_prepass.h"
#include "blif_test_support.h"

namespace {

using names = std::vector<std::string>;

// The names collected are views into the text, so the text must outlive them.
blif_declared_names collect(const std::string& text, std::string* err = nullptr) {
  // This stream is local, so the messages last past the call only through `err`.
  std::ostringstream os;
  diag_sink d;
  d.stream = &os;
  blif_declared_names n = collect_declarations(text, d);
  // The string is overwritten, not appended to, so a caller can pass the same one to several calls
  // and see only the messages of the last.
  if (err != nullptr) *err = os.str();
  return n;
}

// Each group comes out sorted and without duplicates: ".inputs b a b" gives a, b. The locals are
// the table signals that no other group claims. The tables name n, q, x, a, z, y and w; taking
// away input a, output z, latch input n and latch output q leaves w, x and y.
TEST(BlifPrepass, CollectsTheGroups) {
  const std::string text =
      ".model top\n.inputs b a b\n.outputs z\n"
      ".names n q x\n11 1\n0- 1\n"  // defines a latch input before its latch line
      ".latch n q 0\n.names x a z\n1- 1\n.names x y w\n1- 1\n.end\n";
  const blif_declared_names n = collect(text);
  EXPECT_EQ(name_strings(n.inputs), (names{"a", "b"}));
  EXPECT_EQ(name_strings(n.outputs), (names{"z"}));
  EXPECT_EQ(name_strings(n.next_states), (names{"n"}));
  EXPECT_EQ(name_strings(n.current_states), (names{"q"}));
  EXPECT_EQ(name_strings(n.locals), (names{"w", "x", "y"}));
}

// Each case gives a text and the inputs and outputs expected from it. A "#" drops the rest of its
// line even in the middle of a word, so "a#b c" gives only a, while a backslash before a line end
// joins the next line to the list.
TEST(BlifPrepass, WordRules) {
  struct word_case {
    const char* what;
    const char* text;
    names inputs;
    names outputs;
  } cases[] = {
      {"comment words are skipped", ".model m\n.inputs a # main input\n.outputs z # out\n.end\n",
       {"a"}, {"z"}},
      {"comment glued to a word", ".model m\n.inputs a#b c\n.outputs z\n.end\n", {"a"}, {"z"}},
      {"lone backslash ends an inputs line", ".model m\n.inputs a \\\n b\n.outputs z\n.end\n",
       {"a", "b"}, {"z"}},
      {"backslash glued to a word", ".model m\n.inputs a b\\\n c\n.outputs z\n.end\n",
       {"a", "b", "c"}, {"z"}},
      {"keywords are whole words", ".model m\n.inputs .inputsx\n.outputs z\n.end\n",
       {".inputsx"}, {"z"}},
      {"model name ignored", ".model .x\n.inputs a\n.end\n", {"a"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The copy must be a named string: passing the `const char*` straight to collect() would build
    // a temporary that dies with the call and leaves the views in `n` dangling.
    const std::string text = c.text;
    const blif_declared_names n = collect(text);
    EXPECT_EQ(name_strings(n.inputs), c.inputs);
    EXPECT_EQ(name_strings(n.outputs), c.outputs);
  }
}

// The first latch is broken after its input name, the second before each of its names, and the
// pairs still come out as n to q and r to s. The empty locals show that neither the names nor the
// initial values 0 and 1 stray into another group.
TEST(BlifPrepass, LatchLineAcrossAContinuation) {
  const std::string text = ".model m\n.inputs a\n.latch n \\\n q 0\n.latch \\\n r \\\n s 1\n.end\n";
  const blif_declared_names n = collect(text);
  EXPECT_EQ(name_strings(n.next_states), (names{"n", "r"}));
  EXPECT_EQ(name_strings(n.current_states), (names{"q", "s"}));
  EXPECT_TRUE(n.locals.empty());
}

// A latch input without a table that an equation reads becomes a local, and each
// latch it feeds gets a copy of it; every other latch input keeps its variable.
TEST(BlifPrepass, ReadLatchInputsWithoutATableBecomeLocals) {
  struct layout_case {
    const char* what;
    const char* latches_and_tables;
    // The latch inputs expected to turn into locals.
    names read_free;
    // One variable name for each latch, in file order. When a table defines n and two latches read
    // it, the first keeps "n" and the second gets "n.next"; when n turns into a local, both get
    // copies, "n.next" and "n.next2".
    names next_state_vars;
  } cases[] = {
      {"read by no equation", ".latch n q 0\n.names q y\n1 1\n", {}, {"n"}},
      {"defined by a table", ".latch n q 0\n.latch n r 0\n.names q n\n1 1\n", {},
       {"n", "n.next"}},
      {"a latch output", ".latch q q 0\n.latch q r 0\n", {}, {"q.next", "q.next2"}},
      {"shared by two latches", ".latch n q 0\n.latch n r 0\n.names q r y\n01 1\n", {"n"},
       {"n.next", "n.next2"}},
      {"read by a table", ".latch n q 0\n.names n q y\n10 1\n", {"n"}, {"n.next"}},
      {"read on a continued line", ".names a \\\n n y\n11 1\n.latch n q 0\n", {"n"}, {"n.next"}},
      {"read by a table without rows", ".names n y\n.latch n q 0\n", {"n"}, {"n.next"}},
      {"defined by a table without rows", ".names a n\n.latch n q 0\n.names n y\n1 1\n", {},
       {"n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case shares this header, so a and y are already an input and an output and cannot show
    // up among the names under test.
    const std::string text =
        std::string(".model m\n.inputs a\n.outputs y\n") + c.latches_and_tables + ".end\n";
    const blif_declared_names n = collect(text);
    EXPECT_EQ(name_strings(n.read_free_latch_inputs), c.read_free);
    const blif_layout layout = plan_layout(n);
    EXPECT_EQ(layout.next_state_vars, c.next_state_vars);
    // A name that feeds two latches must still be declared a single time, so the count has to be
    // exactly 1, not merely above 0.
    for (const std::string& free : c.read_free)
      EXPECT_EQ(std::count(layout.locals.begin(), layout.locals.end(), free), 1);
  }
}

// Blank lines after .end must not bring a second note. The second comparison can be exact because
// collect() replaces the string.
TEST(BlifPrepass, PreparsingNoteOncePerEnd) {
  std::string err;
  collect(".model m\n.end\n", &err);
  EXPECT_EQ(err, "preparsing file ...\n");
  collect(".model m\n.end\n\n\n", &err);
  EXPECT_EQ(err, "preparsing file ...\n");
}

// The errors come in name order, a before b, although both lines declare b first. Signal a also
// feeds a latch, and the count of 2 shows that this adds no error of its own.
TEST(BlifPrepass, InputsOutputsOverlapReportedAloneInOrder) {
  const std::string text = ".model m\n.inputs b a\n.outputs b a\n.latch a q 0\n.end\n";
  const blif_declared_names n = collect(text);
  const std::vector<blif_located_error> e = declaration_errors(n);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].text,
            "PARSING ERROR: sets of inputs and outputs are not exclusive !\n --> Found Signal: \"a\"");
  EXPECT_EQ(e[1].text,
            "PARSING ERROR: sets of inputs and outputs are not exclusive !\n --> Found Signal: \"b\"");
  EXPECT_EQ(e[1].line, 3);  // the later of the two declarations

}

TEST(BlifPrepass, LatchShapesThatCannotBeACircuit) {
  const std::string text =
      ".model m\n.inputs a i\n.outputs z\n"
      ".latch z q 0\n.latch a r 0\n.latch x q 1\n.latch y i 0\n.end\n";
  const blif_declared_names n = collect(text);
  const std::vector<blif_located_error> e = declaration_errors(n);
  const std::string signal = "\n --> Found Signal: ";
  // A latch may read an input or an output: only q and i are errors.
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ((std::vector<long>{e[0].line, e[1].line}), (std::vector<long>{6, 7}));
  EXPECT_EQ(e[0].text, "PARSING ERROR: signal driven by two latches !" + signal + "\"q\"");
  EXPECT_EQ(e[1].text, "PARSING ERROR: latch output is also a primary input !" + signal + "\"i\"");
}

// Both latch outputs are primary inputs. The first error does not hide the second, and the parse
// still runs through to .end, which is why the alerts hold these two and nothing more.
TEST(BlifPrepass, DeclarationErrorFailsTheReadWithoutEndingIt) {
  const recorded_read r = read_text(".model m\n.inputs a b\n.latch x a 0\n.latch y b 0\n.end\n");
  EXPECT_FALSE(r.circuit.ok());
  ASSERT_EQ(r.alerts.size(), 2u);  // a then b, and no syntax error after them
  EXPECT_NE(r.alerts[0].find("\"a\""), std::string::npos);
  EXPECT_NE(r.alerts[1].find("\"b\""), std::string::npos);
}

}  // namespace
