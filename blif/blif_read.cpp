#include "blif/blif_read.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "blif/blif_lexer.h"
#include "blif/blif_messages.h"

namespace {

// Both passes read the same text: the pre-pass its words, the grammar its tokens.
blif_circuit read_text(const std::string& text, std::ostream& log,
                       const diag_sink& diag) {
  class_blif_parser reader;
  reader.diagnostics = &diag;
  std::istringstream words(text);
  reader.preparse(words);
  std::istringstream tokens(text);
  blifFlexLexer lexer(&tokens, &log);
  reader.lexer = &lexer;
  if (reader.parse(log, 0) != 0) return blif_circuit();
  return reader.release_circuit();
}

}  // namespace

blif_circuit read_blif_file(const std::string& path, std::ostream& log,
                            const diag_sink& diag) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    diag.alert(blif_msg::file_error(path));
    return blif_circuit();
  }
  return read_blif_stream(in, log, diag);
}

blif_circuit read_blif_stream(std::istream& in, std::ostream& log,
                              const diag_sink& diag) {
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    diag.alert(blif_msg::file_error("<stream>"));
    return blif_circuit();
  }
  return read_text(text, log, diag);
}
