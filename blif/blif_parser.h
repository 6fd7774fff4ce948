// The BLIF reader: a word-level declaration pre-pass, then a flex scanner
// (blif_scanner, see blif_lexer.h) and a pure bison grammar (blif::grammar, typed
// semantic values held by value) whose actions build one equation per `.names` table and, at `.end`, the boolean
// automaton. Nothing is global: each read has its own reader and scanner.
//
// Use read_blif_text() of blif/blif_read.h, which runs, for one text:
//   class_blif_parser reader;
//   reader.diagnostics = &sink;  reader.file_name = "c.blif";
//   reader.preparse_text(text);
//   blif_scanner lexer(&text_stream, &log_stream);  reader.lexer = &lexer;
//   if (reader.parse(log_stream, 0) == 0) circuit = reader.release_circuit();
//
// Reporting: every error in the file is an alert of `diagnostics`, located
// "FILE:LINE:" when it concerns a line. No error ends the process: a declaration
// error, an unknown signal, a refused character or a cover row longer than its
// table makes parse() return non-zero, and the reader then builds no automaton.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"
#include "diag/diag_sink.h"
#include "netlist/loaded_circuit.h"
#include "netlist/sequential_netlist.h"

class blif_scanner;

// The circuit type of every reader (netlist/loaded_circuit.h), under the name this reader
// gave it first.
using blif_circuit = loaded_circuit;

class class_blif_parser {
 public:
  int status = 0;           // 1 after a pre-pass without error; 0 again once parsed
  int trace_level = 0;      // 1: one trace line per grammar rule on `log`
  std::ostream* log = nullptr;  // receives what the scanner passes through
  blif_scanner* lexer = nullptr;   // set by the caller before parse(); not owned
  b_autom_dec* dec = nullptr;      // declarations made by the pre-pass
  b_automaton* automaton = nullptr;  // made at `.end` of a successful parse
  std::vector<int> initial_values;   // by state variable index; 0 until a latch line sets it
  std::string file_name = "-";       // names the file in located messages
  // For a text the reader rewrote: line k + 1 of the text read comes from line
  // (*line_origin)[k] of the file, which located messages name. Not owned.
  const std::vector<long>* line_origin = nullptr;

  // Where the reader reports; the declarations it makes report there too, so the
  // sink must outlive the circuit read.
  const diag_sink* diagnostics = &default_diag_sink();

  class_blif_parser();
  // Frees what a read made and did not hand over with release_circuit().
  ~class_blif_parser();
  class_blif_parser(const class_blif_parser&) = delete;
  class_blif_parser& operator=(const class_blif_parser&) = delete;

  // Declaration pre-pass over a text; the outcome is in status and dec.
  void preparse_text(const std::string& text);

  // Reads the text through `lexer` with the grammar. 0: read and automaton built;
  // 1: syntax or declaration error (reported). The parser's stacks grow as needed:
  // memory running out throws std::bad_alloc, which read_blif_text() reports.
  int parse(std::ostream& log_stream, int level);

  // Hands over the declarations and the automaton of a successful parse.
  blif_circuit release_circuit();

  // --- Used by the grammar actions and the scanner ---
  // True when the pre-pass declared the circuit, so the grammar may run.
  bool ready() const { return status != 0 && dec != nullptr; }
  // Builds the equation of one `.names` table (its `.names` line at `line`);
  // false (reported) on an error.
  bool learn_table(std::list<std::string> names, std::list<std::list<int>> rows, long line);
  // Records the initial value of one latch line; false (reported) on an error.
  bool learn_latch(const std::string& next, const std::string& current,
                   const std::string& value);
  // Creates the automaton at the end of the file.
  void finish();
  // Writes one trace line when trace_level is 1.
  void trace(int a, int b, const char* text);
  // An error in the file at `line` (0: the file as a whole).
  void alert_at(long line, const std::string& text) const;
  // The line of the file that line `line` of the text read comes from.
  long source_line(long line) const;

 private:
  // Declares the collected names.
  bool declare_circuit(struct blif_declared_names&& names);

  // For each current-state name of the file, the name of its state variable (a
  // fresh internal name when the file name is also a primary output).
  std::map<std::string, std::string> state_var_of_;
  // By variable index: the `.names` line of the table that defines it, 0 for none yet.
  std::vector<long> table_line_;
  // Where a table's conversion reports: its alert is kept in table_refused_ and
  // reported again with the table's line; the unlocated text is dropped.
  std::ostringstream table_unlocated_;
  std::string table_refused_;
  diag_sink table_sink_;
};

// One trace line "a[,b] --> text" on `out` when `level` is 1 (b is omitted when 1).
void blif_debuger_law(int a, int b, const char* text, int level, std::ostream& out);
