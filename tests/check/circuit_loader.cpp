#include "circuit_loader.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "blif/blif_lexer.h"

namespace check_testing {

blif_circuit load_blif_text(const std::string& text, std::string* messages) {
  std::istringstream declarations(text);
  std::istringstream grammar(text);
  std::ostringstream log;
  std::ostringstream diagnostics;
  class_blif_parser reader;
  reader.diagnostics.err = &diagnostics;
  blifFlexLexer lexer(&grammar, &log);
  reader.lexer = &lexer;
  reader.preparse(declarations);
  lexer.yyrestart(&grammar);
  blif_circuit circuit;
  if (reader.parse(log, 0) == 0) circuit = reader.release_circuit();
  if (circuit.ok() && !circuit.automaton->sort().empty()) circuit = blif_circuit{};
  if (messages != nullptr) *messages = diagnostics.str();
  return circuit;
}

namespace {

class null_buffer : public std::streambuf {
 protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

null_buffer discard;

}  // namespace

quiet_error_stream::quiet_error_stream() : saved(std::cerr.rdbuf(&discard)) {}
quiet_error_stream::~quiet_error_stream() { std::cerr.rdbuf(saved); }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace check_testing
