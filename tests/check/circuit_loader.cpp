#include "circuit_loader.h"

#include <fstream>
#include <sstream>

#include "blif/blif_lexer.h"

namespace check_testing {

const diag_sink& quiet_sink() {
  static const diag_sink sink = [] {
    diag_sink quiet;
    quiet.quiet = true;
    return quiet;
  }();
  return sink;
}

blif_circuit load_blif_text(const std::string& text, std::string* messages) {
  std::istringstream declarations(text);
  std::istringstream grammar(text);
  std::ostringstream log;
  std::ostringstream diagnostics;
  diag_sink reading;
  reading.stream = &diagnostics;
  class_blif_parser reader;
  reader.diagnostics = &reading;
  blifFlexLexer lexer(&grammar, &log);
  reader.lexer = &lexer;
  reader.preparse(declarations);
  lexer.yyrestart(&grammar);
  blif_circuit circuit;
  if (reader.parse(log, 0) == 0) circuit = reader.release_circuit();
  if (circuit.ok()) circuit.dec->set_diagnostics(quiet_sink());
  if (circuit.ok() && !circuit.automaton->sort().empty()) circuit = blif_circuit{};
  if (messages != nullptr) *messages = diagnostics.str();
  return circuit;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace check_testing
