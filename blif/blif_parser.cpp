#include "blif/blif_parser.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "blif/blif_equation.h"
#include "blif/blif_lexer.h"
#include "blif/blif_messages.h"
#include "blif/blif_prepass.h"

class_blif_parser* pblif_parser = nullptr;

class_blif_parser::class_blif_parser() { pblif_parser = this; }

class_blif_parser::~class_blif_parser() {
  if (automaton == nullptr) delete dec;
  if (pblif_parser == this) pblif_parser = nullptr;
}

int class_blif_parser::preparse(const char* path) {
  std::ifstream in(path ? path : "", std::ios::binary);
  if (!in) {
    status = 0;
    diagnostics->alert(blif_msg::file_error(path ? path : ""));
    return 1;
  }
  return preparse(in);
}

int class_blif_parser::preparse(std::istream& in) {
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  status = 0;
  if (in.bad()) {
    diagnostics->alert(blif_msg::file_error("<stream>"));
    return 1;
  }
  const blif_declared_names names = collect_declarations(text, *diagnostics);
  const std::vector<std::string> errors = declaration_errors(names);
  for (const auto& e : errors) diagnostics->alert(e);
  if (errors.empty() && declare_circuit(names)) status = 1;
  return 1;
}

bool class_blif_parser::declare_circuit(const blif_declared_names& names) {
  blif_layout layout = plan_layout(names);
  std::set<std::string> inputs = names.inputs;
  std::set<std::string> outputs = names.outputs;
  std::set<std::string> locals = names.locals;
  auto declared = std::make_unique<b_autom_dec>(layout.state_vars, layout.next_state_vars,
                                                inputs, outputs, locals);
  if (!declared->layout_ok()) {
    for (const auto& n : declared->duplicated_names()) {
      diagnostics->alert(blif_msg::signal_error(blif_msg::name_declared_twice, n));
    }
    return false;
  }
  declared->set_diagnostics(*diagnostics);
  bddpp_manager* m = declared->manager_associe();
  for (const auto& [defined, read] : layout.buffers) {
    new Bddexpression(defined, declared->wood_associee(), m->Bdd_var_by_name(defined),
                      m->Bdd_var_by_name(read), 0, 0);
  }
  delete dec;
  dec = declared.release();
  state_var_of_ = std::move(layout.state_var_of);
  initial_values.assign(static_cast<std::size_t>(dec->n_state_vars), 0);
  return true;
}

int class_blif_parser::parse(std::ostream& log_stream, int level) {
  log = &log_stream;
  trace_level = level;
  pblif_parser = this;
  lex_blif_newline_mode = 0;
  const int result = blifparse();
  if (result != 0 && automaton != nullptr) {
    // A token after `.end`: the automaton was made, but the read failed.
    delete automaton;
    automaton = nullptr;
  }
  return result;
}

blif_circuit class_blif_parser::release_circuit() {
  blif_circuit circuit;
  if (automaton == nullptr) return circuit;
  circuit.automaton.reset(automaton);
  circuit.dec.reset(dec);
  automaton = nullptr;
  dec = nullptr;
  return circuit;
}

bool class_blif_parser::learn_table(const std::list<std::string>& names,
                                    const std::list<std::list<int>>& rows) {
  if (dec == nullptr || names.empty()) return false;
  if (state_var_of_.count(names.back()) != 0) {
    diagnostics->alert(blif_msg::signal_error(blif_msg::latch_output_in_table, names.back()));
    return false;
  }
  class_equation_blif table;
  table.vars = names;
  table.pla = rows;
  return table.bddexpression_convert(dec->wood_associee(), *diagnostics) != nullptr;
}

bool class_blif_parser::learn_latch(const std::string& next, const std::string& current,
                                    const std::string& value) {
  if (dec == nullptr) return false;
  if (dec->ident_associe(next) < 0) {
    diagnostics->alert(blif_msg::signal_error(blif_msg::undeclared_signal, next));
    return false;
  }
  const auto state = state_var_of_.find(current);
  const long index = state == state_var_of_.end() ? -1 : dec->ident_associe(state->second);
  if (index < 0 || index >= static_cast<long>(initial_values.size())) {
    diagnostics->alert(blif_msg::signal_error(blif_msg::undeclared_latch_output, current));
    return false;
  }
  initial_values[static_cast<std::size_t>(index)] = value == "0" ? 0 : 1;
  return true;
}

void class_blif_parser::finish() {
  automaton = new b_automaton(dec, initial_values.data());
  diagnostics->note(blif_msg::parsing_done);
  status = 0;
}

void class_blif_parser::trace(int a, int b, const char* text) {
  if (log != nullptr) blif_debuger_law(a, b, text, trace_level, *log);
}

void bliferror(const char* msg) {
  if (pblif_parser != nullptr) {
    pblif_parser->diagnostics->alert(msg);
  } else {
    default_diag_sink().alert(msg);
  }
}

void blif_debuger_law(int a, int b, const char* text, int level, std::ostream& out) {
  if (level != 1) return;
  out << a;
  if (b != 1) out << ',' << b;
  out << " --> " << text << '\n';
  out.flush();
}
