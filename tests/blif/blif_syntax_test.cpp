// Scanner and grammar: the syntax error texts, line ends, continuations, the log,
// the trace, and reading files one after the other.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "blif/blif_lexer.h"
#include "blif_test_support.h"

namespace {

// Several tests share this text. The carriage return test depends on its six line ends and on
// ".end" occurring once, so a line added here changes the count expected there.
const char* const small_circuit =
    ".model m\n"
    ".inputs a b\n"
    ".outputs y\n"
    ".names a b y\n"
    "11 1\n"
    ".end\n";

// A text that must be refused, with the message expected for it; the location is left out because
// expect_refused() strips it before comparing.
struct syntax_case {
  const char* what;
  const char* text;
  const char* message;
};

// A line end is a token only from .names on: an empty .inputs fails on the next keyword, while an
// empty .names fails on TOKEN_NL itself. That is also why a comment that swallows the end of a
// .names line makes the first token of the row the unexpected one.
const syntax_case syntax_cases[] = {
    {"token after .end", ".model m\n.end\n.end\n", "syntax error, unexpected TOKEN_end, expecting $end"},
    {"no .model", ".inputs a\n.end\n", "syntax error, unexpected TOKEN_inputs, expecting TOKEN_model"},
    {"empty file", "", "syntax error, unexpected $end, expecting TOKEN_model"},
    {"no model name", ".model\n.end\n", "syntax error, unexpected TOKEN_end, expecting TOKEN_ident"},
    {"empty .inputs", ".model m\n.inputs\n.outputs y\n.end\n",
     "syntax error, unexpected TOKEN_outputs, expecting TOKEN_ident"},
    {"empty .outputs", ".model m\n.outputs\n.end\n",
     "syntax error, unexpected TOKEN_end, expecting TOKEN_ident"},
    {"empty .names", ".model m\n.names\n1\n.end\n",
     "syntax error, unexpected TOKEN_NL, expecting TOKEN_ident"},
    {"latch without names", ".model m\n.latch 0\n.end\n",
     "syntax error, unexpected TOKEN_ZERO, expecting TOKEN_ident"},
    {"latch with one name", ".model m\n.latch n 0\n.end\n",
     "syntax error, unexpected TOKEN_ZERO, expecting TOKEN_ident"},
    {".outputs before .inputs", ".model m\n.outputs y\n.inputs a\n.end\n",
     "syntax error, unexpected TOKEN_inputs, expecting TOKEN_latch or TOKEN_names or TOKEN_end"},
    {"comment swallows the names line end, row of 1", ".model m\n.inputs a\n.names a y # c\n1 1\n.end\n",
     "syntax error, unexpected TOKEN_ONE, expecting TOKEN_NL"},
    {"comment swallows the names line end, row of 0", ".model m\n.inputs a\n.names a y # c\n0 1\n.end\n",
     "syntax error, unexpected TOKEN_ZERO, expecting TOKEN_NL"},
    {"comment swallows the names line end, row of -", ".model m\n.inputs a\n.names a y # c\n- 1\n.end\n",
     "syntax error, unexpected TOKEN_indif, expecting TOKEN_NL"},
    {"identifier in a row", ".model m\n.inputs a\n.names a y\n1 x\n.end\n",
     "syntax error, unexpected TOKEN_ident, expecting TOKEN_NL"},
};

// expect_refused() also demands a single alert, so a follow-up message after the first syntax
// error would fail the case.
TEST(BlifSyntax, EachErrorStateGivesItsMessage) {
  for (const auto& c : syntax_cases) {
    SCOPED_TRACE(c.what);
    expect_refused(c.text, c.message);
  }
}

// Blank lines and comments stand before .model, between declarations and after the last row of a
// table, where they must not be taken for a row or end the circuit.
TEST(BlifSyntax, BlankLinesAndCommentsBetweenLinesAndTables) {
  const recorded_read r = read_text(
      "\n\n# header\n.model m\n\n.inputs a b\n\n.outputs y z\n\n"
      ".names a b y\n11 1\n0- 1\n\n\n# between tables\n.names a z\n1 1\n.end\n");
  ASSERT_TRUE(r.circuit.ok()) << r.err;
  EXPECT_TRUE(r.alerts.empty());
  // The closing note is written on the error stream without being an alert, so both checks can
  // hold together.
  EXPECT_NE(r.err.find("parsing terminated ...\n"), std::string::npos);
}

// The expected log is one carriage return for each line end: six from the circuit and one from the
// blank line inserted before .end, seven in all.
TEST(BlifSyntax, CarriageReturnLineEndsReadAsPlainOnesAndGoToTheLog) {
  std::string crlf;
  for (const char* p = small_circuit; *p != '\0'; ++p) {
    if (*p == '\n') crlf += '\r';
    crlf += *p;
  }
  crlf.insert(crlf.find(".end"), "\r\n");  // a blank line inside the table's line run
  const recorded_read r = read_text(crlf);
  ASSERT_TRUE(r.circuit.ok()) << r.err;
  EXPECT_EQ(r.log, std::string(7, '\r'));
}

TEST(BlifSyntax, LogReceivesCharactersNoTokenTakes) {
  // Names take every other mark and byte: "=" and the vertical tab and form feed go
  // to the log.
  const recorded_read r =
      read_text(".model m.2\xC3\xA9 =\v\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\f\n");
  ASSERT_TRUE(r.circuit.ok()) << r.err;
  // The characters arrive in reading order, two from the .model line and the form feed after .end.
  // Exact equality also shows that the dot, the digit and the two bytes of the accented letter
  // were all taken into the model name.
  EXPECT_EQ(r.log, "=\v\f");
}

// A continuation splits the inputs, the outputs (with a carriage return between the backslash and
// the line end), the latch and both .names lines, the last with its backslash glued to a name.
TEST(BlifSyntax, ContinuationLinesAnywhere) {
  const recorded_read r = read_text(
      ".model m\n.inputs a \\\n  b\n.outputs \\\r\n y\n"
      ".latch n \\\n q 1\n"
      ".names a b \\\n q n\n1-- 1\n"
      ".names a b\\\n y\n11 1\n.end\n");
  ASSERT_TRUE(r.circuit.ok()) << r.err;
  // These values come from the far side of the continuations: b is the second input, and the
  // initial value 1 stands after the break in the latch line.
  EXPECT_EQ(r.circuit.automaton->nb_inputs(), 2);
  EXPECT_EQ(r.circuit.automaton->nb_state_vars(), 1);
  EXPECT_EQ(r.circuit.automaton->initial_values[0], 1);
}

TEST(BlifSyntax, BackslashNotBeforeALineEndEndsTheNamesLineMode) {
  // The backslash leaves the table's line mode, so the row joins the names line.
  const recorded_read r = read_text(".model m\n.inputs a\n.names a \\ y\n1 1\n.end\n");
  EXPECT_FALSE(r.circuit.ok());
  ASSERT_EQ(r.alerts.size(), 1u);
  EXPECT_EQ(r.alerts[0], "syntax error, unexpected TOKEN_ONE, expecting TOKEN_NL\nc.blif:4:");
}

// The reader driven step by step, as the window drives it: pre-pass on `words`,
// scanner on `tokens`, parse at `level`.
struct stepwise_read {
  // Declared before `reader`, which keeps a pointer to this sink, so that it is destroyed after
  // it.
  diagnostics_recorder rec;
  std::ostringstream log;
  class_blif_parser reader;

  // The pre-pass drains its stream completely before the scanner starts, so each needs a stream of
  // its own; this also lets a test make just one of them fail. Returns the parser's result, 0 for
  // success.
  int run(std::istream& words, std::istream& tokens, int level) {
    reader.diagnostics = &rec.sink;
    reader.preparse_text(std::string(std::istreambuf_iterator<char>(words), {}));
    blif_scanner lexer(&tokens, &log);
    reader.lexer = &lexer;
    const int result = reader.parse(log, level);
    // The scanner is local to this call, so the reader must not keep its address once the call
    // returns.
    reader.lexer = nullptr;
    return result;
  }
};

// The trace runs from the parts to the whole: the name a comes before the list that holds it, the
// list before the inputs definition, and the line for the complete circuit last. The text has no
// .outputs, which covers the line for an empty output list.
TEST(BlifSyntax, TraceLevelOneWritesOneLinePerRule) {
  std::istringstream words(".model m\n.inputs a\n.names a y\n1 1\n.end\n");
  std::istringstream tokens(words.str());
  stepwise_read read;
  ASSERT_EQ(read.run(words, tokens, 1), 0);
  EXPECT_EQ(read.log.str(),
            "6 --> m\n19 --> nom circuit\n2 --> definition nom declaration\n"
            "6 --> a\n5 --> creation liste ident\n3,2 --> definition liste inputs\n"
            "4 --> definition liste output vide\n7 --> equation booleenne gen seule\n"
            "6 --> a\n5 --> creation liste ident\n6 --> y\n5,2 --> ajout ident liste\n"
            "11 --> def declaration bool\n18,2 --> operateur ``1 logique''\n"
            "17 -->  liste de var a 1 element\n18,2 --> operateur ``1 logique''\n"
            "17,2 -->  add var liste\n16 --> produit\n15 --> premier produit\n"
            "10 --> def equation bool\n8 --> equation boolenne\n7,2 --> ajout equation gen liste\n"
            "1 --> definition finale\n");
  read.reader.release_circuit();
}

// A file written to `path` and read through the one read entry.
int load_like_the_window(const std::string& path, const std::string& text, std::string& log_text,
                         blif_circuit& circuit) {
  { std::ofstream(path, std::ios::binary) << text; }
  // The block above has closed the file by now, so its text is flushed before the read opens it,
  // and binary mode has kept the line ends as given.
  std::ostringstream log;
  circuit = read_blif_file(path, log);
  log_text = log.str();
  std::remove(path.c_str());
  return circuit.ok() ? 0 : 1;
}

// Both reads happen in one process, so any scanner mode or line state left by the first would show
// in the second. Both circuits are alive together when they are checked.
TEST(BlifSyntax, SecondFileReadsLikeTheFirst) {
  const std::string path = ::testing::TempDir() + "blif_second_file.blif";
  std::string log;
  blif_circuit first;
  blif_circuit second;
  // The first file ends inside a table, in the line mode; the second starts with blank lines.
  ASSERT_EQ(load_like_the_window(path, small_circuit, log, first), 0);
  ASSERT_EQ(load_like_the_window(path, std::string("\n\n\n") + small_circuit, log, second), 0);
  EXPECT_TRUE(first.ok());
  EXPECT_TRUE(second.ok());
  EXPECT_EQ(second.automaton->nom_output(0), "y");
}

// A stream whose device fails once its first bytes are read.
class failing_buffer : public std::streambuf {
 public:
  // The text must not be empty, because the first underflow() hands out its first character
  // unconditionally.
  explicit failing_buffer(std::string text) : text_(std::move(text)) {}

 protected:
  // The first call serves the whole text at once; the next, made when that is used up, throws. An
  // istream's input functions catch the exception and set badbit, so the scanner meets a failed
  // device and not an ordinary end of file.
  int_type underflow() override {
    if (served_) throw std::runtime_error("device failure");
    served_ = true;
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    // The conversion keeps a byte above 127 from being mistaken for the end-of-file value.
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string text_;
  bool served_ = false;
};

// The pre-pass gets a sound stream and only the scanner's one breaks, so the failure must come
// from the scanner. It has to turn into a single alert and a nonzero result, with no automaton
// left in the reader.
TEST(BlifSyntax, ScannerFailureFailsTheReadWithoutEndingIt) {
  std::istringstream words(small_circuit);
  // The istream does not own its buffer, so the buffer is declared first and outlives it.
  failing_buffer device(small_circuit);
  std::istream tokens(&device);
  stepwise_read read;
  EXPECT_NE(read.run(words, tokens, 0), 0);
  EXPECT_EQ(read.rec.alerts, (std::vector<std::string>{"input in flex scanner failed"}));
  EXPECT_EQ(read.reader.automaton, nullptr);
}

// The path is in a folder that does not exist. With no text there is no line to point at, so the
// alert has no location and ends with the system's reason.
TEST(BlifSyntax, MissingFileIsReportedAndFails) {
  diagnostics_recorder rec;
  std::ostringstream log;
  const blif_circuit c = read_blif_file("/nonexistent/dir/x.blif", log, rec.sink);
  EXPECT_FALSE(c.ok());
  ASSERT_EQ(rec.alerts.size(), 1u);
  EXPECT_EQ(rec.alerts[0],
            "PARSING ERROR: cannot read file !\n --> File: \"/nonexistent/dir/x.blif\"\n"
            " --> No such file or directory");
}

}  // namespace

namespace {

// The sink handed to the reader stays with the circuit: the manager, the forest
// and the automaton built on it report there, not on a stream of their own.
TEST(BlifSyntax, EveryLayerOfTheCircuitReportsThroughTheReadersSink) {
  recorded_read r = read_text(".model m\n.inputs a\n.outputs y\n.names a y\n1 1\n.end\n");
  ASSERT_TRUE(r.circuit.ok());
  b_automaton& a = *r.circuit.automaton;
  // `r.err` is a copy made when the read ended; messages written later reach only the recorder's
  // own stream.
  std::ostringstream& err = r.recorder->err;
  // The notes of the read are dropped, so the comparison below sees just the three messages
  // provoked next.
  err.str("");
  // Each of these three calls passes an index or id out of range to a different layer: the
  // automaton, the forest, then the manager. The text expected below follows that order.
  EXPECT_EQ(a.nom_output(5), "?");
  EXPECT_EQ(a.wood_associee()->exp(7), nullptr);
  a.manager_associe()->Bdd_var_by_id(-2);
  EXPECT_EQ(err.str(),
            "dans b_automaton::nom_output() : indice hors limite !\n"
            "ERROR in Bddexpressionwood::exp(): 7 bad number ...\npossible: {1}\n"
            "calling bddpp_manager::Bdd_var_by_id() with id= -2 :out of range!\n");
}

}  // namespace
