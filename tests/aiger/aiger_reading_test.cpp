// AIGER files through the one read entry: each accepted construct with what the circuit
// then holds, each refused one with its message and place.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"
#include "blif/circuit_reading.h"

namespace {

using namespace std::string_literals;

struct accepted_case {
  const char* name;
  std::string text;
  std::vector<std::string> inputs;   // in the circuit's (sorted) order
  std::vector<std::string> latches;  // in the file's order
  std::vector<int> starts;           // by latch: 0, 1 or 2 (either value)
  std::vector<std::string> outputs;  // in the circuit's (sorted) order
  std::vector<std::string> constraints;
};

std::vector<accepted_case> accepted_cases() {
  return {
      {"empty", "aag 0 0 0 0 0\n", {}, {}, {}, {}, {}},
      {"constant_output_no_final_newline", "aag 0 0 0 1 0\n1", {}, {}, {}, {"o0"}, {}},
      {"inputs_sort_by_name_and_default_names",
       "aag 12 11 0 1 0\n2\n4\n6\n8\n10\n12\n14\n16\n18\n20\n22\n23\n",
       {"i0", "i1", "i10", "i2", "i3", "i4", "i5", "i6", "i7", "i8", "i9"}, {}, {}, {"o0"}, {}},
      // Resets: none (0), 0, 1, the latch's own literal (either value).
      {"latch_resets", "aag 4 0 4 0 0\n2 3\n4 2 0\n6 7 1\n8 8 8\n", {}, {"l0", "l1", "l2", "l3"},
       {0, 0, 1, 2}, {}, {}},
      {"and_gate_with_symbols",
       "aag 3 2 0 1 1\n2\n4\n6\n6 2 5\ni0 req\ni1 ack\no0 grant\nc\nany comment\n",
       {"ack", "req"}, {}, {}, {"grant"}, {}},
      // Bad-state properties and outputs are both outputs of the circuit; constraints are
      // locals listed as constraints. The optional header counts may stop after B or C.
      {"bad_and_constraint", "aag 2 1 1 1 0 1 1\n2\n4 2\n4\n5\n3\nb0 err\nc0 env\n", {"i0"},
       {"l0"}, {0}, {"err", "o0"}, {"env"}},
      {"bad_only_header_with_B", "aag 1 1 0 0 0 1\n2\n2\n", {"i0"}, {}, {}, {"b0"}, {}},
      {"zero_justice_fairness_counts", "aag 1 1 0 0 0 1 0 0 0\n2\n3\n", {"i0"}, {}, {}, {"b0"},
       {}},
      // Names stay unique: a symbol already taken falls back to the section's default name;
      // white space inside a symbol becomes "_".
      {"symbol_clash_and_spaces", "aag 2 2 0 0 0\n2\n4\ni0 a b\ni1 a b\n", {"a_b", "i1"}, {}, {},
       {}, {}},
      // A gate's default name (n3 for variable 3) taken by a symbol moves all gate names.
      {"gate_name_taken", "aag 3 2 0 1 1\n2\n4\n6\n6 2 5\ni0 n3\n", {"i1", "n3"}, {}, {},
       {"o0"}, {}},
      {"crlf_lines", "aag 1 1 0 1 0\r\n2\r\n3\r\ni0 x\r\n", {"x"}, {}, {}, {"o0"}, {}},
      // Binary: inputs and latches implicit, gates as two differences each (6 = 4 & 2).
      {"binary_and", "aig 3 2 0 1 1\n6\n\x02\x02i0 x\no0 y\n"s, {"i1", "x"}, {}, {}, {"y"}, {}},
      {"binary_latch_any_start", "aig 1 0 1 0 0 1\n2 2\n2\n", {}, {"l0"}, {2}, {"b0"}, {}},
  };
}

TEST(aiger_reading, accepted_constructs) {
  for (const accepted_case& c : accepted_cases()) {
    SCOPED_TRACE(c.name);
    std::ostringstream log, messages;
    diag_sink sink;
    sink.stream = &messages;
    const circuit_reading read = read_circuit(c.text, "c.aag", log, sink);
    ASSERT_TRUE(read.ok()) << messages.str();
    const sequential_netlist& net = *read.circuit.netlist;
    ASSERT_TRUE(read.circuit.aiger.has_value());
    std::vector<std::string> names;
    for (long k = 0; k < net.input_count(); ++k) names.push_back(net.input_name(k));
    EXPECT_EQ(names, c.inputs);
    names.clear();
    for (long k = 0; k < net.latch_count(); ++k) names.push_back(net.latch_name(k));
    EXPECT_EQ(names, c.latches);
    std::vector<int> starts;
    for (long k = 0; k < net.latch_count(); ++k) starts.push_back(static_cast<int>(net.start(k)));
    EXPECT_EQ(starts, c.starts);
    names.clear();
    for (long k = 0; k < net.output_count(); ++k) names.push_back(net.output_name(k));
    EXPECT_EQ(names, c.outputs);
    names.clear();
    for (long v : net.constraints()) names.push_back(net.name(v));
    EXPECT_EQ(names, c.constraints);
  }
}

struct refused_case {
  const char* name;
  std::string text;
  std::string where;    // how the message starts: "c.aag:LINE:" or "c.aag: byte N:"
  std::string message;  // a part of the message
};

std::vector<refused_case> refused_cases() {
  return {
      {"header_too_short", "aag 1 1 0\n", "c.aag:1:", "the header's O, found the end of the line"},
      {"header_letters", "aag 1 x 0 0 0\n", "c.aag:1:", "expected the header's I, found 'x'"},
      {"header_trailing", "aag 0 0 0 0 0 0 0 0 0 0\n", "c.aag:1:",
       "unexpected text after the header"},
      {"m_too_small", "aag 1 1 1 0 0\n2\n4 2\n", "c.aag:1:", "must be at least I + L + A (2)"},
      {"binary_m_not_sum", "aig 5 1 0 0 0\n", "c.aag:1:", "must equal I + L + A (1)"},
      {"huge_number", "aag 99999999999999999999 0 0 0 0\n", "c.aag:1:", "too large"},
      {"binary_inputs_beyond_file", "aig 100000 100000 0 0 0\n", "c.aag:1:",
       "more than a file of 24 bytes can use"},
      {"justice", "aag 1 1 0 0 0 0 0 1 0\n2\n1\n2\n", "c.aag:1:",
       "justice and fairness properties are not supported (J = 1, F = 0)"},
      {"fairness", "aag 1 1 0 0 0 0 0 0 1\n2\n2\n", "c.aag:1:", "(J = 0, F = 1)"},
      {"odd_input", "aag 1 1 0 0 0\n3\n", "c.aag:2:", "input literal 3 is negated"},
      {"constant_input", "aag 1 1 0 0 0\n0\n", "c.aag:2:", "cannot be the constant 0"},
      {"input_twice", "aag 2 2 0 0 0\n2\n2\n", "c.aag:3:",
       "variable 1 is defined twice: as an input and as an input"},
      {"gate_redefines_input", "aag 2 1 0 0 1\n2\n2 3 3\n", "c.aag:3:",
       "as an input and as an AND gate"},
      {"literal_above_m", "aag 1 1 0 1 0\n2\n5\n", "c.aag:3:", "names variable 2, above the header's maximum 1"},
      {"bad_reset", "aag 1 0 1 0 0\n2 3 3\n", "c.aag:2:", "latch reset value 3 must be 0, 1 or 2"},
      {"missing_line", "aag 1 1 0 1 0\n2\n", "c.aag:3:", "the file ends where an output literal was expected"},
      {"extra_on_input_line", "aag 1 1 0 0 0\n2 4\n", "c.aag:2:", "unexpected text after an input literal"},
      {"undefined_use", "aag 3 1 0 1 0\n2\n6\n", "c.aag:", "output 0 reads literal 6, whose variable 3 nothing defines"},
      {"symbol_out_of_range", "aag 1 1 0 0 0\n2\ni1 x\n", "c.aag:3:", "symbol i1 names no signal: the file has 1 inputs"},
      {"symbol_twice", "aag 1 1 0 0 0\n2\ni0 x\ni0 y\n", "c.aag:4:", "a second symbol for i0"},
      {"symbol_without_name", "aag 1 1 0 0 0\n2\ni0 \n", "c.aag:3:", "the symbol has an empty name"},
      {"garbage_after_gates", "aag 1 1 0 0 0\n2\nhello\n", "c.aag:3:", "expected a symbol"},
      {"binary_gate_difference_zero", "aig 2 1 0 0 1\n\x00\x00"s, "c.aag: byte 14:",
       "AND gate 4: its first input must be below it (difference 0)"},
      {"binary_truncated_gate", "aig 2 1 0 0 1\n\x02\x80"s, "c.aag: byte 14:",
       "the file ends inside the AND gate section"},
      {"binary_gates_beyond_file", "aig 1000 0 0 0 1000\n\x02\x00"s, "c.aag:1:",
       "more than the rest of the file can hold"},
      {"binary_varint_too_long", "aig 2 1 0 0 1\n\xff\xff\xff\xff\xff\x01\x00"s, "c.aag: byte 19:",
       "too large"},
  };
}

TEST(aiger_reading, refused_constructs_name_the_place_and_the_problem) {
  for (const refused_case& c : refused_cases()) {
    SCOPED_TRACE(c.name);
    std::ostringstream log, messages;
    diag_sink sink;
    sink.stream = &messages;
    const circuit_reading read = read_circuit(c.text, "c.aag", log, sink);
    EXPECT_FALSE(read.ok());
    const std::string text = messages.str();
    EXPECT_EQ(text.rfind(c.where, 0), 0u) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

// Gates in any order in an ASCII file; a loop among them is refused as the BLIF reader's are.
TEST(aiger_reading, ascii_gates_in_any_order_and_loops_refused) {
  std::ostringstream log, messages;
  diag_sink sink;
  sink.stream = &messages;
  EXPECT_TRUE(read_circuit("aag 4 2 0 1 2\n2\n4\n8\n8 6 2\n6 2 4\n", "c.aag", log, sink).ok());
  const circuit_reading loop =
      read_circuit("aag 4 2 0 1 2\n2\n4\n8\n8 6 2\n6 8 4\n", "c.aag", log, sink);
  EXPECT_FALSE(loop.ok());
  EXPECT_NE(loop.loop_message.find("ERROR DEPENDANCE LOOP DETECTED!"), std::string::npos);
}

}  // namespace
