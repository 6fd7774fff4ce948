// The checks of one file spread over several processors: the lines, messages, reports,
// trace file and status of a run on one processor, and its progress line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_run.h"
#include "batch_run_capture.h"

namespace fs = std::filesystem;

namespace {

using batch_capture::differing;
using batch_capture::run_output;

class BatchChecksParallel : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quorvane checks parallel " +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + " " +
            std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string circuit(const std::string& name) {
    const fs::path copy = dir_ / (name + ".blif");
    if (!fs::exists(copy))
      fs::copy_file(fs::path(QUORVANE_CIRCUITS) / "iscas89" / (name + ".blif"), copy);
    return copy.string();
  }

  run_output run(std::vector<std::string> args, const std::string& folder, bool progress = false) {
    args.insert(args.end(), {"--report-dir", (dir_ / folder).string()});
    const batch_parse_result parsed = parse_batch_options(args);
    EXPECT_EQ(parsed.request, batch_request::run) << parsed.error;
    batch_options options = parsed.options;
    options.progress_on_any_stream = progress;
    options.progress_delay = std::chrono::milliseconds(0);
    options.split_after = std::chrono::milliseconds(0);  // every idle worker takes checks
    return batch_capture::run(options, dir_ / folder);
  }

  fs::path dir_;
};

TEST_F(BatchChecksParallel, SeveralProcessorsGiveTheRunOfOne) {
  struct run_case {
    const char* name;
    std::vector<std::string> args;
    const char* jobs;  // more than one: the file's checks are cut into blocks
    int status;
  };
  // Without -q: the reader's notes come once, however many workers read the circuit. The
  // auto engine takes two processors per worker.
  const run_case cases[] = {
      {"explicit", {"--engine", "explicit", "--max-cases", "2", "s298"}, "3", batch_some_fail},
      {"symbolic", {"--engine", "symbolic", "--json", "s386"}, "2", batch_some_fail},
      {"sat", {"--engine", "sat", "--json", "s344"}, "3", batch_some_fail},
      {"auto", {"--json", "s298"}, "4", batch_some_fail},
      {"two files", {"--engine", "symbolic", "s27", "s298"}, "5", batch_some_fail},
      {"a missing output", {"-o", "G17", "-o", "nope", "s27"}, "2", batch_error},
      {"one check", {"-o", "G17", "-c", "backtrack", "s27"}, "2", batch_some_fail},
  };
  for (const run_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    for (const std::string& a : c.args)
      args.push_back(std::regex_match(a, std::regex("s[0-9]+")) ? circuit(a) : a);
    std::vector<std::string> one = args, many = args;
    one.insert(one.end(), {"-j", "1"});
    many.insert(many.end(), {"-j", c.jobs});
    const std::string tag = std::regex_replace(c.name, std::regex(" "), "_");
    const run_output a = run(one, tag + "_one"), b = run(many, tag + "_many");
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(b.status, a.status);
    EXPECT_EQ(b.lines, a.lines);
    EXPECT_EQ(b.messages, a.messages);
    EXPECT_FALSE(a.files.empty());
    EXPECT_EQ(differing(b.files, a.files), "");
  }
}

TEST_F(BatchChecksParallel, ProgressLineShowsTheCheckWhoseLineComesNext) {
  // Each exhaustive check runs until its time limit, both at once; the first is shown.
  const std::vector<std::string> args = {
      "--engine", "explicit",        "-q",           "-o", "GRN1", "-o", "GRN2",
      "-c",       "exh-exists-true", "--time-limit", "1",  "-j",   "2",  circuit("s382")};
  const run_output r = run(args, "reports", true);
  EXPECT_EQ(r.status, batch_some_unknown);
  const std::size_t first = r.lines.find("output GRN1");
  EXPECT_NE(first, std::string::npos) << r.lines;
  EXPECT_GT(r.lines.find("output GRN2"), first) << r.lines;
  EXPECT_NE(r.messages.find("\r  GRN1 exh-exists-true: "), std::string::npos) << r.messages;
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(r.messages.back(), '\r') << "the line is cleared at the end";
}

}  // namespace
