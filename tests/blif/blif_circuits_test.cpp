// Every benchmark circuit reads without error, with the expected numbers of
// inputs, outputs and latches, and without a combinational loop.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "blif_test_support.h"

namespace {

// One row of counts.tsv: a circuit's file name and the counts that reading it must give. The test
// reads each listed file from the table's own directory and compares the automaton with the row.
struct circuit_counts {
  std::string file;
  int inputs = 0;
  int outputs = 0;
  int latches = 0;
};

std::vector<circuit_counts> read_counts() {
  std::vector<circuit_counts> all;
  std::ifstream tsv(std::string(QUORVANE_CIRCUITS_DIR) + "/counts.tsv");
  std::string line;
  std::getline(tsv, line);  // column names
  while (std::getline(tsv, line)) {
    std::istringstream row(line);
    circuit_counts c;
    std::string source;
    // The source column is read just to step over it. A row whose counts are missing or not
    // numbers is dropped.
    if (row >> c.file >> source >> c.inputs >> c.outputs >> c.latches) all.push_back(c);
  }
  return all;
}

TEST(BlifCircuits, AllBenchmarksRead) {
  const std::vector<circuit_counts> all = read_counts();
  // A table that cannot be opened gives an empty list, and the loop below would then pass without
  // checking a circuit.
  ASSERT_GE(all.size(), 60u);
  for (const auto& c : all) {
    SCOPED_TRACE(c.file);
    diagnostics_recorder rec;
    std::ostringstream log;
    const blif_circuit circuit =
        read_blif_file(std::string(QUORVANE_CIRCUITS_DIR) + "/" + c.file, log, rec.sink);
    ASSERT_TRUE(circuit.ok()) << rec.err.str();
    EXPECT_TRUE(rec.alerts.empty());
    b_automaton& a = *circuit.automaton;
    EXPECT_EQ(a.nb_inputs(), c.inputs);
    EXPECT_EQ(a.nb_outputs(), c.outputs);
    EXPECT_EQ(a.nb_state_vars(), c.latches);
    EXPECT_TRUE(a.sort().empty());
  }
}

}  // namespace
