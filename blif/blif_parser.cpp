/*
 * Drives one read of a BLIF text in two steps that must run in order. The pre-pass declares every
 * signal and sets up tables indexed by variable; the grammar then pulls tokens through bliflex()
 * and calls back to add table equations and latch values, ending with the automaton. Errors in
 * both steps pass through the same mapping from lines of the text read to lines of the file. The
 * reader owns the declarations and the automaton until release_circuit() hands them over together.
 */
#include "blif/blif_parser.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "blif/blif_equation.h"
#include "blif/blif_lexer.h"
#include "blif/blif_messages.h"
#include "blif/blif_prepass.h"
#include "blif_grammar.hpp"

// The callback captures `this`, which is sound because the reader cannot be copied. It keeps a
// table's error text so that learn_table() can report it with a line.
class_blif_parser::class_blif_parser() {
  table_sink_.stream = &table_unlocated_;
  table_sink_.on_alert = [this](const std::string& text) { table_refused_ = text; };
}

// The automaton was built on the declarations, so it goes first. After a hand-over both pointers
// are null and nothing is freed.
class_blif_parser::~class_blif_parser() {
  delete automaton;
  delete dec;
}

void class_blif_parser::preparse_text(const std::string& text) {
  // Cleared first, so that ready() is false unless this pre-pass succeeds. All declaration errors
  // are reported, not just the first.
  status = 0;
  blif_declared_names names = collect_declarations(text, *diagnostics);
  const std::vector<blif_located_error> errors = declaration_errors(names);
  for (const auto& e : errors) alert_at(e.line, e.text);
  if (errors.empty() && declare_circuit(std::move(names))) status = 1;
}

long class_blif_parser::source_line(long line) const {
  if (line_origin == nullptr || line <= 0 || line_origin->empty()) return line;
  return (*line_origin)[std::min(static_cast<std::size_t>(line), line_origin->size()) - 1];
}

void class_blif_parser::alert_at(long line, const std::string& text) const {
  // Callers pass lines of the text read; one already mapped would be mapped twice. Zero or less
  // gives an alert without a location.
  line = source_line(line);
  if (line <= 0) {
    diagnostics->alert(text);
  } else {
    diagnostics->alert_at(file_name + ":" + std::to_string(line) + ":", text);
  }
}

bool class_blif_parser::declare_circuit(blif_declared_names&& names) {
  blif_layout layout = plan_layout(names);
  auto declared = std::make_unique<b_autom_dec>(
      std::move(layout.state_vars), std::move(layout.next_state_vars), name_strings(names.inputs),
      name_strings(names.outputs), std::move(layout.locals), *diagnostics);
  // On this path the new declarations are freed on return and `dec` keeps its former value.
  if (!declared->layout_ok()) {
    for (const auto& n : declared->duplicated_names()) {
      diagnostics->alert(blif_msg::signal_error(blif_msg::name_declared_twice, n));
    }
    return false;
  }
  bddpp_manager* m = declared->manager_associe();
  // Each buffer gets its equation from the variable it reads now, before the grammar adds any
  // table.
  for (const auto& [defined, read] : layout.buffers) {
    declared->wood_associee()->define(defined, m->Bdd_var_by_name(defined),
                                      m->Bdd_var_by_name(read), 0, 0);
  }
  delete dec;
  dec = declared.release();
  state_var_of_ = std::move(layout.state_var_of);
  initial_values.assign(static_cast<std::size_t>(dec->n_state_vars), 0);
  // One slot per variable, so the manager's variable numbers can index it directly.
  table_line_.assign(static_cast<std::size_t>(m->Variables_number()), 0);
  return true;
}

int class_blif_parser::parse(std::ostream& log_stream, int level) {
  log = &log_stream;
  trace_level = level;
  // Without a scanner this returns the same code as a syntax error, but reports nothing.
  if (lexer == nullptr) return 1;
  blif::grammar grammar(*this);
  const int result = grammar.parse();
  if (result != 0 && automaton != nullptr) {
    // A token after `.end`: the automaton was made, but the read failed.
    delete automaton;
    automaton = nullptr;
  }
  return result;
}

blif_circuit class_blif_parser::release_circuit() {
  blif_circuit circuit;
  // Without an automaton the circuit returned is empty, and `dec` stays here for the destructor to
  // free.
  if (automaton == nullptr) return circuit;
  circuit.automaton.reset(automaton);
  circuit.dec.reset(dec);
  automaton = nullptr;
  dec = nullptr;
  return circuit;
}

bool class_blif_parser::learn_table(std::list<std::string> names, std::list<std::list<int>> rows,
                                    long line) {
  if (dec == nullptr || names.empty()) return false;
  // The last name is the one the table defines. A latch output already gets its value from the
  // latch, so a table for it is refused.
  if (state_var_of_.count(names.back()) != 0) {
    alert_at(line, blif_msg::signal_error(blif_msg::latch_output_in_table, names.back()));
    return false;
  }
  // A second table would silently replace the first one's function. An undeclared name
  // has no variable: the conversion reports it.
  const long defined = dec->ident_associe(names.back());
  if (defined >= 0 && defined < static_cast<long>(table_line_.size())) {
    long& first = table_line_[static_cast<std::size_t>(defined)];
    if (first != 0) {
      alert_at(line, blif_msg::two_tables_error(names.back(), source_line(first),
                                                source_line(line)));
      return false;
    }
    first = line;
  }

  class_equation_blif table;
  table.vars = std::move(names);
  table.pla = std::move(rows);
  // The table's own errors are reported here, with the line of its `.names`.
  table_refused_.clear();
  // A non-null result means success. Otherwise the text caught by the callback, cleared just
  // before, is reported at the `.names` line.
  if (table.bddexpression_convert(dec->wood_associee(), table_sink_) != nullptr) return true;
  if (!table_refused_.empty()) alert_at(line, table_refused_);
  return false;
}

bool class_blif_parser::learn_latch(const std::string& next, const std::string& current,
                                    const std::string& value) {
  if (dec == nullptr) return false;
  if (dec->ident_associe(next) < 0) {
    diagnostics->alert(blif_msg::signal_error(blif_msg::undeclared_signal, next));
    return false;
  }
  const auto state = state_var_of_.find(current);
  // Goes through the state variable's name, which can differ from the name in the file; -1 marks a
  // name that no latch declared.
  const long index = state == state_var_of_.end() ? -1 : dec->ident_associe(state->second);
  if (index < 0 || index >= static_cast<long>(initial_values.size())) {
    diagnostics->alert(blif_msg::signal_error(blif_msg::undeclared_latch_output, current));
    return false;
  }
  int initial = value == "0" ? 0 : 1;
  // The scanner's flag for either value takes precedence over the digit just converted.
  if (lexer != nullptr && lexer->initial_any()) initial = b_automaton::any_initial_value;
  initial_values[static_cast<std::size_t>(index)] = initial;
  return true;
}

void class_blif_parser::finish() {
  // Needs the declarations and one initial value per state variable; latches without a recorded
  // value keep 0.
  automaton = new b_automaton(dec, initial_values.data());
  diagnostics->note(blif_msg::parsing_done);
  // Makes ready() false again, so another read has to start with preparse_text().
  status = 0;
}

void class_blif_parser::trace(int a, int b, const char* text) {
  if (log != nullptr) blif_debuger_law(a, b, text, trace_level, *log);
}

// The grammar's token source: the reader's scanner. The location of each token is
// its first line; a character the scanner refuses is reported here and fails the
// parse without a second message.
int bliflex(blif::grammar::value_type* value, blif::grammar::location_type* where,
            class_blif_parser& reader) {
  using token = blif::grammar::token;
  // Without a scanner the grammar sees an empty input instead of a null pointer.
  if (reader.lexer == nullptr) return token::BLIFEOF;
  try {
    const int kind = reader.lexer->yylex();
    where->begin.line = where->end.line = static_cast<int>(reader.lexer->token_line());
    // Only identifiers carry a value. The text is copied because the scanner reuses its buffer for
    // the next token.
    if (kind == token::TOKEN_ident) {
      value->emplace<std::string>(reader.lexer->YYText(),
                                  static_cast<std::size_t>(reader.lexer->YYLeng()));
    }
    return kind;
  } catch (const blif_scanner_reject& refused) {
    reader.alert_at(refused.line, refused.message);
    // Bison treats this token as an error already reported and does not call error() for it, so
    // the user sees one message.
    return token::YYerror;
  }
}

void blif::grammar::error(const location_type& where, const std::string& msg) {
  reader.alert_at(where.begin.line, msg);
}

void blif_debuger_law(int a, int b, const char* text, int level, std::ostream& out) {
  // Only level 1 prints; higher levels are as silent as 0.
  if (level != 1) return;
  out << a;
  // With a = 3, b = 4 prints `3,4 --> text`, and b = 1 prints `3 --> text`.
  if (b != 1) out << ',' << b;
  out << " --> " << text << '\n';
  out.flush();
}
