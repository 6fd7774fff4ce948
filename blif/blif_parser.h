// The BLIF reader: a word-level declaration pre-pass, then a flex scanner
// (blifFlexLexer, see blif_lexer.h) and a bison grammar (blifparse) whose actions
// build one equation per `.names` table and, at `.end`, the boolean automaton.
//
// Use, for one file:
//   class_blif_parser reader;                 // becomes the active reader
//   reader.diagnostics = &sink;               // optional: where it reports
//   reader.lexer = new blifFlexLexer(&blif_stream, &log_stream);
//   reader.preparse(path);
//   reader.lexer->yyrestart(&blif_stream);
//   if (reader.parse(log_stream, 0) == 0) circuit = reader.release_circuit();
// or, in one call, read_blif_file() of blif/blif_read.h.
//
// Reporting: every error in the file is an alert of `diagnostics` (error stream,
// then the alert hook when set). No error ends the process: a declaration error, an
// unknown signal or a cover row longer than its table makes parse() return
// non-zero, and the reader then builds no automaton.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"
#include "diag/diag_sink.h"

class blifFlexLexer;

// A circuit read from a file. Owns its declarations (and with them the manager and
// the forest) and the automaton built on them. Empty after a failed read.
struct blif_circuit {
  std::unique_ptr<b_autom_dec> dec;
  std::unique_ptr<b_automaton> automaton;  // destroyed first: it borrows from dec

  bool ok() const { return automaton != nullptr; }
};

class class_blif_parser {
 public:
  int status = 0;           // 1 after a pre-pass without error; 0 again once parsed
  int trace_level = 0;      // 1: one trace line per grammar rule on `log`
  std::ostream* log = nullptr;  // receives what the scanner passes through
  blifFlexLexer* lexer = nullptr;  // set by the caller before parse(); not owned
  b_autom_dec* dec = nullptr;      // declarations made by the pre-pass
  b_automaton* automaton = nullptr;  // made at `.end` of a successful parse
  std::vector<int> initial_values;   // by state variable index; 0 until a latch line sets it

  // Where the reader reports; the declarations it makes report there too, so the
  // sink must outlive the circuit read.
  const diag_sink* diagnostics = &default_diag_sink();

  // Sets every field to 0 and makes this reader the active one (pblif_parser).
  class_blif_parser();
  // Keeps the declarations and the automaton of a successful parse that was not
  // released (their users may hold them); frees the declarations of a failed one.
  ~class_blif_parser();
  class_blif_parser(const class_blif_parser&) = delete;
  class_blif_parser& operator=(const class_blif_parser&) = delete;

  // Declaration pre-pass over the named file; the outcome is in status and dec.
  // Always returns 1. A file that cannot be read is reported and leaves status 0.
  int preparse(const char* path);
  // The same pass over a stream already open.
  int preparse(std::istream& in);

  // Reads the file through `lexer` with the grammar. 0: read and automaton built;
  // 1: syntax or declaration error (reported); 2: parser memory exhausted.
  int parse(std::ostream& log_stream, int level);

  // Hands over the declarations and the automaton of a successful parse.
  blif_circuit release_circuit();

  // --- Used by the grammar actions ---
  // Builds the equation of one `.names` table; false (reported) on an error.
  bool learn_table(const std::list<std::string>& names,
                   const std::list<std::list<int>>& rows);
  // Records the initial value of one latch line; false (reported) on an error.
  bool learn_latch(const std::string& next, const std::string& current,
                   const std::string& value);
  // Creates the automaton at the end of the file.
  void finish();
  // Writes one trace line when trace_level is 1.
  void trace(int a, int b, const char* text);

 private:
  bool declare_circuit(const struct blif_declared_names& names);

  // For each current-state name of the file, the name of its state variable (a
  // fresh internal name when the file name is also a primary output).
  std::map<std::string, std::string> state_var_of_;
};

// The reader that the grammar actions and the scanner work for: the one constructed
// last, or the one whose parse() runs.
extern class_blif_parser* pblif_parser;

// The generated parser and its error hook.
int blifparse();
void bliferror(const char* msg);

// One trace line "a[,b] --> text" on `out` when `level` is 1 (b is omitted when 1).
void blif_debuger_law(int a, int b, const char* text, int level, std::ostream& out);
