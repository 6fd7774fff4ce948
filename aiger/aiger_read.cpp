/*
 * Joins the parser and the circuit builder behind one call and turns their failures into an empty
 * circuit. The text is parsed in full before building starts, so a refused file never reaches
 * build_aiger_circuit.
 */
#include "aiger/aiger_read.h"

#include <new>

#include "aiger/aiger_build.h"

namespace {

constexpr const char* headline = "PARSING ERROR: ";

void report(const aiger_parse_error& error, const std::string& file_name, const diag_sink& diag) {
  if (error.at_byte) {
    diag.alert_at(file_name + ": byte " + std::to_string(error.byte) + ":", headline + error.text);
  } else if (error.line > 0) {
    diag.alert_at(file_name + ":" + std::to_string(error.line) + ":", headline + error.text);
  } else {
    diag.alert_at(file_name + ":", headline + error.text);
  }
}

std::string summary(const aiger_file& file) {
  return std::string("AIGER ") + (file.binary ? "binary" : "ASCII") + " file: " +
         std::to_string(file.inputs.size()) + " inputs, " + std::to_string(file.latches.size()) +
         " latches, " + std::to_string(file.outputs.size()) + " outputs, " +
         std::to_string(file.bads.size()) + " bad-state properties, " +
         std::to_string(file.constraints.size()) + " invariant constraints, " +
         std::to_string(file.ands.size()) + " AND gates";
}

}  // namespace

loaded_circuit read_aiger_text(const std::string& text, const std::string& file_name,
                               std::ostream& log, const diag_sink& diag) {
  // The parser catches only its own errors, so running out of memory in either stage ends up here.
  try {
    const aiger_parse_result parsed = parse_aiger(text);
    if (!parsed.ok) {
      report(parsed.error, file_name, diag);
      return loaded_circuit();
    }
    log << summary(parsed.file) << '\n';
    loaded_circuit circuit = build_aiger_circuit(parsed.file, diag);
    // The builder returns an empty circuit when layout_ok() is false, hence this second test.
    if (circuit.ok()) diag.note("parsing terminated ...");
    return circuit;
  } catch (const std::bad_alloc&) {
    diag.alert(std::string(headline) + "out of memory !\n --> File: \"" + file_name + "\"");
    return loaded_circuit();
  }
}
