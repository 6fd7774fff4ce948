// The circuit the reader builds computes what the AIGER file says: on random runs, every
// output, bad-state property, constraint and next latch value of the netlist equals the plain
// simulator's, for files written by ABC and yosys and for small files of every construct.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "aiger/aiger_parse.h"
#include "aiger_simulator.h"
#include "automaton/b_automaton.h"
#include "blif/circuit_reading.h"

namespace {

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares the netlist with the simulator over a few random runs from random starts (a
// latch that starts with its reset value in the first step).
void expect_same_steps(const std::string& text, const std::string& label) {
  SCOPED_TRACE(label);
  std::ostringstream log, messages;
  diag_sink sink;
  sink.stream = &messages;
  const circuit_reading read = read_circuit(text, label, log, sink);
  ASSERT_TRUE(read.ok()) << messages.str() << read.loop_message;
  const aiger_parse_result parsed = parse_aiger(text);
  ASSERT_TRUE(parsed.ok);
  const aiger_file& file = parsed.file;
  const sequential_netlist& net = *read.circuit.netlist;
  const aiger_numbering& numbering = *read.circuit.aiger;
  const circuit_layout& layout = net.layout();
  ASSERT_EQ(net.latch_count(), static_cast<long>(file.latches.size()));
  ASSERT_EQ(net.output_count(), static_cast<long>(file.outputs.size() + file.bads.size()));

  aiger_simulator sim(file);
  std::mt19937 random(7);
  for (int run = 0; run < 8; ++run) {
    std::vector<int> latches;
    for (const aiger_latch& l : file.latches)
      latches.push_back(l.reset == l.current ? static_cast<int>(random() & 1) : static_cast<int>(l.reset));
    for (int step = 0; step < 12; ++step) {
      std::vector<int> inputs;
      for (std::size_t k = 0; k < file.inputs.size(); ++k) inputs.push_back(static_cast<int>(random() & 1));
      std::vector<int> values(static_cast<std::size_t>(net.variables()), 0);
      for (std::size_t k = 0; k < latches.size(); ++k) values[static_cast<std::size_t>(layout.latch_var(static_cast<long>(k)))] = latches[k];
      for (std::size_t k = 0; k < inputs.size(); ++k)
        values[static_cast<std::size_t>(layout.input_var(numbering.input_place[k]))] = inputs[k];
      ASSERT_TRUE(net.evaluate(values.data()));
      sim.set(latches, inputs);
      for (long k = 0; k < net.output_count(); ++k) {
        const auto [kind, index] = numbering.property[static_cast<std::size_t>(k)];
        const aiger_literal lit = kind == 'o' ? file.outputs[static_cast<std::size_t>(index)]
                                              : file.bads[static_cast<std::size_t>(index)];
        EXPECT_EQ(values[static_cast<std::size_t>(layout.output_var(k))], sim.value(lit))
            << net.output_name(k) << " in step " << step;
      }
      ASSERT_EQ(net.constraints().size(), file.constraints.size());
      for (std::size_t k = 0; k < file.constraints.size(); ++k) {
        // Constraints are listed by variable; compare them as a set of values by name order.
        const long v = net.constraints()[k];
        const std::string& name = net.name(v);
        std::size_t from = k;
        for (std::size_t j = 0; j < file.constraint_names.size(); ++j)
          if (file.constraint_names[j] == name || "c" + std::to_string(j) == name) from = j;
        EXPECT_EQ(values[static_cast<std::size_t>(v)], sim.value(file.constraints[from])) << name;
      }
      const std::vector<int> next = sim.next_latches();
      for (std::size_t k = 0; k < next.size(); ++k)
        EXPECT_EQ(values[static_cast<std::size_t>(layout.next_var(static_cast<long>(k)))], next[k])
            << net.latch_name(static_cast<long>(k)) << " in step " << step;
      latches = next;
    }
  }
}

TEST(aiger_semantics, files_written_by_abc_and_yosys) {
  for (const char* example : {"arbiter", "code_lock", "mod5_counter", "traffic_light"}) {
    for (const char* writer : {".abc.aig", ".yosys.aig", ".yosys.aag"}) {
      const std::string path = std::string(QUORVANE_AIGER_DATA) + "/" + example + writer;
      expect_same_steps(file_text(path), path);
    }
  }
}

TEST(aiger_semantics, negations_constants_latches_and_constraints) {
  // Latches starting at 0, at either value and at 1 (fed the constant 1); a negated gate and
  // the constant as outputs, a gate as the bad-state property, a negated input as constraint.
  expect_same_steps(
      "aag 9 1 3 2 3 1 1\n2\n4 10 0\n6 16 6\n8 1 1\n19\n0\n18\n3\n"
      "10 5 2\n16 11 7\n18 4 6\n",
      "ascii_counter");
  // A binary file: a latch starting at 1, its second gate reads the negated latch.
  expect_same_steps("aig 5 2 1 1 2 1\n10 1\n9\n11\n\x03\x02\x03\x04"
                    "i0 a\ni1 b\nl0 q\n",
                    "binary_small");
}

}  // namespace
