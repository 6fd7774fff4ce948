// AIGER through the batch program: files written by ABC and yosys from our examples give the
// verdicts of their BLIF originals, and a failing bad-state property's witness in the
// competition's format replays on the plain simulator.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "aiger/aiger_parse.h"
#include "aiger_simulator.h"
#include "app/batch_options.h"
#include "app/batch_run.h"

namespace fs = std::filesystem;

namespace {

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class scratch_folder {
 public:
  scratch_folder() {
    path_ = fs::temp_directory_path() / ("quorvane aiger " + std::to_string(getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~scratch_folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct batch_outcome {
  int status = 0;
  std::string out;
  std::string err;
};

batch_outcome run(std::vector<std::string> args) {
  const batch_parse_result parsed = parse_batch_options(args);
  EXPECT_EQ(parsed.request, batch_request::run) << parsed.error;
  std::ostringstream out, err;
  batch_outcome outcome;
  outcome.status = run_batch(parsed.options, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// (output, check) -> verdict, from the JSON lines of a run.
std::map<std::pair<std::string, std::string>, std::string> verdicts(const std::string& json) {
  static const std::regex line(
      R"re("output":"([^"]*)","check":"([^"]*)","verdict":"([^"]*)")re");
  std::map<std::pair<std::string, std::string>, std::string> found;
  for (auto m = std::sregex_iterator(json.begin(), json.end(), line); m != std::sregex_iterator(); ++m)
    found[{(*m)[1].str(), (*m)[2].str()}] = (*m)[3].str();
  return found;
}

TEST(aiger_batch, abc_and_yosys_files_give_the_blif_verdicts) {
  scratch_folder dir;
  for (const char* example : {"arbiter", "code_lock", "mod5_counter", "traffic_light"}) {
    const std::string blif = std::string(QUORVANE_EXAMPLES) + "/" + example + ".blif";
    const batch_outcome original =
        run({"--json", "-q", "--no-progress", "--report-dir", dir.path().string(), blif});
    const auto expected = verdicts(original.out);
    ASSERT_FALSE(expected.empty()) << original.err;
    for (const char* writer : {".abc.aig", ".yosys.aig"}) {
      const std::string aig = std::string(QUORVANE_AIGER_DATA) + "/" + example + writer;
      SCOPED_TRACE(aig);
      const batch_outcome read =
          run({"--json", "-q", "--no-progress", "--report-dir", dir.path().string(), aig});
      EXPECT_EQ(read.status, original.status) << read.err;
      EXPECT_EQ(verdicts(read.out), expected) << read.out;
    }
  }
}

// A shift register fed by input z; bad when both stages and input a are 1. The inputs sort
// the other way round by name, so the witness must put them back in the file's order.
constexpr const char* shift_register =
    "aag 6 2 2 0 2 1\n2\n4\n6 2\n8 6\n12\n10 6 8\n12 10 4\ni0 z\ni1 a\nb0 both\n";

TEST(aiger_batch, witness_replays_on_the_simulator) {
  scratch_folder dir;
  const fs::path circuit = dir.path() / "shift.aag";
  std::ofstream(circuit) << shift_register;
  const fs::path witnesses = dir.path() / "cex";
  for (const char* engine : {"explicit", "symbolic", "sat"}) {
    SCOPED_TRACE(engine);
    const batch_outcome outcome =
        run({"-q", "--no-progress", "--engine", engine, "-c", "always-false", "--aiger-witness",
             witnesses.string(), "--report-dir", dir.path().string(), circuit.string()});
    EXPECT_EQ(outcome.status, batch_some_fail) << outcome.err;
    const std::string witness = file_text(witnesses / "shift.aag.both.always-false.cex");
    const aiger_parse_result parsed = parse_aiger(shift_register);
    ASSERT_TRUE(parsed.ok);
    aiger_simulator sim(parsed.file);
    std::string why;
    EXPECT_TRUE(sim.replays(witness, why)) << why << "\n" << witness;
    EXPECT_EQ(witness.substr(0, 7), "1\nb0\n00") << witness;
    fs::remove(witnesses / "shift.aag.both.always-false.cex");
  }
}

// The witness file is never written through a symbolic link at its path.
TEST(aiger_batch, witness_refuses_a_symbolic_link) {
  scratch_folder dir;
  const fs::path circuit = dir.path() / "shift.aag";
  std::ofstream(circuit) << shift_register;
  const fs::path victim = dir.path() / "victim";
  std::ofstream(victim) << "keep";
  fs::create_symlink(victim, dir.path() / "shift.aag.both.always-false.cex");
  const batch_outcome outcome =
      run({"-q", "--no-progress", "-c", "always-false", "--aiger-witness", dir.path().string(),
           "--report-dir", dir.path().string(), circuit.string()});
  EXPECT_EQ(outcome.status, batch_error);
  EXPECT_NE(outcome.err.find("symbolic link"), std::string::npos) << outcome.err;
  EXPECT_EQ(file_text(victim), "keep");
}

}  // namespace
