/*
 * Turns BLIF text into circuits that are ready to check, and makes or reads such texts. The plain
 * loader hands the text to read_circuit() and silences the result; the other does the bare read,
 * changes the automaton by signal name and only then calls finish_circuit().
 */
#include "circuit_loader.h"

#include <fstream>
#include <sstream>

#include "automaton/b_automaton.h"
#include "blif/blif_read.h"
#include "blif/circuit_reading.h"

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
  circuit_reading read = read_circuit(text, "c.blif", log, reading);
  // The sink used for reading points at a stream that dies with this call, so a circuit that is
  // kept must be moved to one that lasts.
  if (read.ok()) read.circuit.dec->set_diagnostics(quiet_sink());
  if (messages != nullptr) *messages = diagnostics.str();
  return std::move(read.circuit);
}

blif_circuit load_blif_text(const std::string& text, const std::vector<std::string>& any_start,
                            const std::vector<std::string>& constraints) {
  std::ostringstream log;
  blif_circuit read = read_blif_text(text, "c.blif", log, quiet_sink());
  if (!read.ok()) return read;
  b_automaton& a = *read.automaton;
  for (const std::string& name : any_start) {
    const long v = read.dec->ident_associe(name);
    // State variables have the ids from 0 to nb_state_vars() - 1, which also index
    // `initial_values`; a known name that is no latch output is refused too.
    if (v < 0 || v >= a.nb_state_vars()) return {};
    a.initial_values[static_cast<std::size_t>(v)] = b_automaton::any_initial_value;
  }
  for (const std::string& name : constraints) {
    const long v = read.dec->ident_associe(name);
    if (v < 0) return {};
    a.constraints.push_back(v);
  }
  circuit_reading finished = finish_circuit(std::move(read));
  return std::move(finished.circuit);
}

// A depth of 2 gives a, c0, c1, y through three tables. The depth must be at least 1, since the
// last table reads c(depth - 1).
std::string table_chain_blif(int depth, const std::string& last_row) {
  std::string blif = ".model chain\n.inputs a\n.outputs y\n.names a c0\n1 1\n";
  for (int k = 1; k < depth; ++k)
    blif += ".names c" + std::to_string(k - 1) + " c" + std::to_string(k) + "\n1 1\n";
  blif += ".names c" + std::to_string(depth - 1) + " y\n" + last_row + "\n.end\n";
  return blif;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace check_testing
