#include "circuit_loader.h"

#include <fstream>
#include <sstream>

#include "blif/blif_read.h"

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
  std::ostringstream log;
  std::ostringstream diagnostics;
  diag_sink reading;
  reading.stream = &diagnostics;
  blif_circuit circuit = read_blif_text(text, "c.blif", log, reading);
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
