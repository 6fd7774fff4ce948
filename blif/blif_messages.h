// The reader's message texts, in one place. Errors that name a signal are built by
// signal_error(): the headline, a line end, " --> Found Signal: " and the quoted name.
#pragma once

#include <string>

namespace blif_msg {

inline const char* const inputs_outputs_overlap =
    "PARSING ERROR: sets of inputs and outputs are not exclusive !";
inline const char* const next_state_overlap =
    "PARSING ERROR: sets of inputs-outputs and latch next variables are not exclusive !";
inline const char* const two_latches = "PARSING ERROR: signal driven by two latches !";
inline const char* const latch_output_is_input =
    "PARSING ERROR: latch output is also a primary input !";
inline const char* const latch_output_in_table =
    "PARSING ERROR: latch output is also defined by a table !";
inline const char* const undeclared_signal = "PARSING ERROR: signal not declared !";
inline const char* const undeclared_latch_output =
    "PARSING ERROR: latch output not declared by a latch line !";
inline const char* const mixed_rows = "PARSING ERROR: table mixes rows of output 0 and 1 !";
inline const char* const name_declared_twice = "PARSING ERROR: signal declared twice !";
inline const char* const cannot_read_file = "PARSING ERROR: cannot read file !";
inline const char* const two_tables = "PARSING ERROR: signal defined by two tables !";
inline const char* const bad_row_character =
    "PARSING ERROR: character not accepted in a cover row, only 0, 1 and - are !";
inline const char* const bad_initial_value =
    "PARSING ERROR: latch initial value not accepted, only 0 and 1 are !";
inline const char* const out_of_memory = "PARSING ERROR: out of memory !";

inline const char* const preparsing_done = "preparsing file ...";
inline const char* const parsing_done = "parsing terminated ...";

inline std::string signal_error(const char* headline, const std::string& name) {
  return std::string(headline) + "\n --> Found Signal: \"" + name + "\"";
}

// A refused character: the headline, a line end, " --> Found: " and the quoted text.
inline std::string found_error(const char* headline, const std::string& found) {
  return std::string(headline) + "\n --> Found: \"" + found + "\"";
}

inline std::string two_tables_error(const std::string& name, long first, long second) {
  return signal_error(two_tables, name) + "\n --> Lines: " + std::to_string(first) + " and " +
         std::to_string(second);
}

inline std::string file_error(const std::string& path) {
  return std::string(cannot_read_file) + "\n --> File: \"" + path + "\"";
}

// A cover row with more values than its table has names.
inline std::string row_too_long(const std::string& defined) {
  return "error in blif definition about \"" + defined + "\" variable";
}

}  // namespace blif_msg
