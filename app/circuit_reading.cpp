#include "app/circuit_reading.h"

#include <memory>

#include "blif/blif_lexer.h"

blif_circuit read_blif_circuit(const std::string& path, std::istream& blif_stream,
                               std::ostream& log_stream, const diag_sink& diag) {
  class_blif_parser reader;
  reader.diagnostics = &diag;
  // The scanner serves this one read; the reader does not own it.
  std::unique_ptr<blifFlexLexer> lexer = std::make_unique<blifFlexLexer>(&blif_stream, &log_stream);
  reader.lexer = lexer.get();
  reader.preparse(path.c_str());
  reader.lexer->yyrestart(&blif_stream);
  if (reader.parse(log_stream, 0) != 0) return blif_circuit{};
  return reader.release_circuit();
}
