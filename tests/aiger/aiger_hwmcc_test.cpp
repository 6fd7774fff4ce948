// An HWMCC'24 file (from the shared circuits, skipped when they are not there): read with
// every section the header announces, and verdicts that agree with berkeley-abc's
// `read_aiger; fold; strash; cone -O K -s; pdr` on the properties both decide in seconds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_run.h"
#include "blif/circuit_reading.h"

namespace fs = std::filesystem;

namespace {

const std::string read_address = std::string(QUORVANE_HWMCC_DIR) + "/ILA_AES_READ_ADDRESS.aig";

std::string verdict_of(const std::string& file, const std::string& property) {
  const fs::path reports = fs::temp_directory_path() / ("quorvane hwmcc " + std::to_string(getpid()));
  fs::create_directories(reports);
  // The reader writes its trace beside the file it reads: read through a link in the
  // reports' folder so that the shared circuits' folder stays as it is.
  const fs::path link = reports / fs::path(file).filename();
  fs::create_symlink(fs::absolute(file), link);
  const batch_parse_result parsed =
      parse_batch_options({"--json", "-q", "--no-progress", "--engine", "sat", "-c", "always-false",
                           "-o", property, "--report-dir", reports.string(), link.string()});
  std::ostringstream out, err;
  run_batch(parsed.options, out, err);
  fs::remove_all(reports);
  const std::string json = out.str();
  const std::string key = "\"verdict\":\"";
  const std::size_t at = json.find(key);
  if (at == std::string::npos) return "none: " + err.str();
  return json.substr(at + key.size(), json.find('"', at + key.size()) - at - key.size());
}

class hwmcc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(read_address)) GTEST_SKIP() << "no " << read_address;
  }
};

TEST_F(hwmcc, reads_every_section) {
  std::ostringstream log, messages;
  diag_sink sink;
  sink.stream = &messages;
  const circuit_reading read = read_circuit_file(read_address, log, sink);
  ASSERT_TRUE(read.ok()) << messages.str();
  const sequential_netlist& net = *read.circuit.netlist;
  // Header: M 15676, I 1769, L 1171, O 0, A 12736, B 2, C 1.
  EXPECT_EQ(net.input_count(), 1769);
  EXPECT_EQ(net.latch_count(), 1171);
  EXPECT_EQ(net.output_count(), 2);
  EXPECT_EQ(net.constraints().size(), 1u);
  EXPECT_FALSE(net.has_any_start());
  EXPECT_EQ(net.output_name(0), "b0");
  EXPECT_EQ(net.output_name(1), "b1");
}

// ABC proves b1 with the constraint folded in, and without it.
TEST_F(hwmcc, unconstrained_property_agrees_with_abc) {
  EXPECT_EQ(verdict_of(read_address, "b1"), "holds");
}

// ABC proves b0 under the constraint; without it, b0 fails in frame 1: the engines take the
// constraint as an assumption.
TEST_F(hwmcc, constrained_property_agrees_with_abc) {
#ifdef QUORVANE_SANITIZED
  GTEST_SKIP() << "a proof of seconds takes many minutes under the sanitizers";
#endif
  EXPECT_EQ(verdict_of(read_address, "b0"), "holds");
}

}  // namespace
