// The reader's message texts, in one place. Errors that name a signal are built by
// signal_error(): the headline, a line end, " --> Found Signal: " and the quoted name.
#pragma once

#include <string>

namespace blif_msg {

// The headlines here are pointers to string literals, so they stay valid for the whole run, and
// `inline` lets several sources include the header without a duplicate definition. None ends in a
// line break: the builders below put one before each detail they add.
inline const char* const inputs_outputs_overlap =
    "PARSING ERROR: sets of inputs and outputs are not exclusive !";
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
// two_tables_error() completes this headline with the signal and both `.names` lines.
inline const char* const two_tables = "PARSING ERROR: signal defined by two tables !";
inline const char* const bad_row_character =
    "PARSING ERROR: character not accepted in a cover row, only 0, 1 and - are !";
inline const char* const bad_initial_value =
    "PARSING ERROR: latch initial value not accepted, only 0 and 1 are !";
inline const char* const out_of_memory = "PARSING ERROR: out of memory !";

// Constructs of tools' BLIF that the reader refuses: each names what was found and
// what to do.
inline const char* const level_latch =
    "PARSING ERROR: level-sensitive latch not accepted, only edge-triggered ones are !";
// Goes with level_latch; read_latch() sends the pair for the types `ah` and `al`.
inline const char* const level_latch_advice =
    "Clock the latch on an edge (re or fe), or make it a flip-flop in the design.";
inline const char* const asynchronous_latch =
    "PARSING ERROR: asynchronous set or reset not accepted !";
// Goes with asynchronous_latch, which read_latch() sends for the type `as`.
inline const char* const asynchronous_advice =
    "Run yosys' `async2sync` first: it makes the set and reset synchronous.";
// two_clocks_error() wraps this one, because the message also has to show the first clock and its
// line, for which construct_error() has no place.
inline const char* const two_clocks = "PARSING ERROR: latches on two clocks, only one is accepted !";
inline const char* const two_clocks_advice =
    "Clock every latch with the same signal and the same edge.";
inline const char* const clock_not_input = "PARSING ERROR: latch clock is no primary input !";
inline const char* const clock_not_input_advice =
    "Clock every latch with one primary input of the circuit.";
// Sent as well for a `.subckt` or `.gate` line that has no word after the keyword, so the quoted
// text may hold no model name.
inline const char* const unknown_model = "PARSING ERROR: .subckt of an unknown model !";
inline const char* const unknown_model_advice =
    "Add the model to the file, or flatten the design first (yosys: synth -flatten).";
inline const char* const recursive_model = "PARSING ERROR: model contains itself !";
inline const char* const recursive_model_advice = "A model may only hold instances of others.";
// read_instance() sends this for a pin without `=` and for one with an empty side, such as `=x` or
// `a=`.
inline const char* const bad_pin = "PARSING ERROR: .subckt pin not accepted !";
inline const char* const bad_pin_advice =
    "Write each pin as formal=actual, with a formal name of the model or cell.";
inline const char* const open_input = "PARSING ERROR: .subckt leaves an input unconnected !";
inline const char* const open_input_advice = "Connect every input of the model or cell.";
// model_reader refuses the section wherever its keyword stands: before the first model, inside one
// or after its `.end`.
inline const char* const exdc_section = "PARSING ERROR: .exdc not accepted !";
inline const char* const exdc_advice = "Remove the external don't-care network (.exdc to .end).";
// Covers a wrong number of words, an unknown type before the clock and an initial value outside 0
// to 3.
inline const char* const bad_latch_line = "PARSING ERROR: latch line not accepted !";
inline const char* const bad_latch_advice =
    "Write .latch input output [re|fe clock] [0|1|2|3].";
// Besides unknown keywords, this serves a row that follows no open table and a text without a
// `.model` line.
inline const char* const unknown_construct = "PARSING ERROR: construct not accepted !";
inline const char* const unknown_construct_advice =
    "Only .model, .inputs, .outputs, .clock, .latch, .names, .subckt, .gate, .conn and .end "
    "are read; timing and annotation lines are skipped.";

// A refused construct: the headline, what was found and what to do.
inline std::string construct_error(const char* headline, const std::string& found,
                                   const char* advice) {
  // The headline becomes a std::string first, since two plain character pointers cannot be joined
  // with +. The result has three lines: headline, quoted text, advice. Neither pointer may be
  // null.
  return std::string(headline) + "\n --> Found: \"" + found + "\"\n --> " + advice;
}

// A latch on another clock or edge than the first one: both named.
inline std::string two_clocks_error(const std::string& found, const std::string& first_clock,
                                    long first_line) {
  // Both clock texts are quoted as the caller gives them, and only the first one gets its line
  // here; the place of the refused latch has to come from the alert's own location.
  return std::string(two_clocks) + "\n --> Found: \"" + found + "\"\n --> First clock: \"" +
         first_clock + "\" at line " + std::to_string(first_line) + "\n --> " + two_clocks_advice;
}

inline const char* const preparsing_done = "preparsing file ...";
// No error: finish() sends it as a note once the automaton exists.
inline const char* const parsing_done = "parsing terminated ...";

inline std::string signal_error(const char* headline, const std::string& name) {
  // For two_latches and the name q, the second line reads ` --> Found Signal: "q"`. The name goes
  // in unchanged, without escaping.
  return std::string(headline) + "\n --> Found Signal: \"" + name + "\"";
}

// A refused character: the headline, a line end, " --> Found: " and the quoted text.
inline std::string found_error(const char* headline, const std::string& found) {
  // Same layout as construct_error() but without an advice line.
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
  // Unlike the headlines above, this is a single line without the `PARSING ERROR:` prefix.
  return "error in blif definition about \"" + defined + "\" variable";
}

}  // namespace blif_msg
