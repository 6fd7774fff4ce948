// quorvane-check on several processors and in shards: the lines, the reports and the
// status of a run on one processor, in the same order.
#include "app/batch_options.h"
#include "app/batch_run.h"
#include "batch_run_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using batch_capture::differing;
using batch_capture::run_output;

const std::vector<std::string> small_circuits = {"s27", "s208", "s298", "s344", "s386"};

class BatchParallel : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quorvane parallel " +
            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + " " +
            std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const std::string& name : small_circuits) {
      fs::copy_file(fs::path(QUORVANE_CIRCUITS) / "iscas89" / (name + ".blif"),
                    dir_ / (name + ".blif"));
      files_.push_back((dir_ / (name + ".blif")).string());
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A run with its reports in a folder of its own, `folder`.
  run_output run(std::vector<std::string> args, const std::string& folder) {
    args.insert(args.end(), {"--json", "-q", "--report-dir", (dir_ / folder).string()});
    args.insert(args.end(), files_.begin(), files_.end());
    const batch_parse_result parsed = parse_batch_options(args);
    EXPECT_EQ(parsed.request, batch_request::run) << parsed.error;
    return batch_capture::run(parsed.options, dir_ / folder);
  }

  fs::path dir_;
  std::vector<std::string> files_;
};

TEST_F(BatchParallel, MoreProcessorsGiveTheLinesAndReportsOfOne) {
  // The explicit reports list every case: a few make the point. The traversal of these
  // circuits settles every question within the first slice that the auto engine gives it
  // alone, so auto names the same engine and gives the same runs on one processor as on four.
  const std::vector<std::string> cases[] = {
      {"--engine", "explicit", "--max-cases", "2"},
      {"--engine", "symbolic"},
      {"--engine", "sat"},
      {"--engine", "auto"},
  };
  int k = 0;
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[1]);
    std::vector<std::string> one_args = args, four_args = args;
    one_args.insert(one_args.end(), {"-j", "1"});
    four_args.insert(four_args.end(), {"-j", "4"});
    const run_output one = run(one_args, "one" + std::to_string(k));
    const run_output four = run(four_args, "four" + std::to_string(k++));
    EXPECT_EQ(one.status, batch_some_fail);
    EXPECT_EQ(four.status, one.status);
    EXPECT_EQ(one.messages, "");
    EXPECT_EQ(four.messages, "");
    EXPECT_EQ(std::count(one.lines.begin(), one.lines.end(), '\n'), 130);
    EXPECT_EQ(four.lines, one.lines);
    EXPECT_EQ(differing(four.files, one.files), "");
  }
}

TEST_F(BatchParallel, ShardsPutTogetherAreTheWholeRun) {
  const run_output whole = run({"--engine", "symbolic", "-j", "1"}, "whole");
  // Three shards cut files in the middle; twelve leave some shards a single check; more
  // shards than checks leave some empty. Outputs named with -o count without a reading.
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, std::vector<std::string>{"-o", "G17", "-c", "always-true"}}) {
    const run_output full = extra.empty() ? whole : run([&] {
      std::vector<std::string> args = {"--engine", "symbolic", "-j", "1"};
      args.insert(args.end(), extra.begin(), extra.end());
      return args;
    }(), "named");
    for (int count : {3, 12, 200}) {
      std::string lines;
      std::map<std::string, std::string> reports;
      for (int k = 1; k <= count; ++k) {
        std::vector<std::string> args = {"--engine", "symbolic",
                                         "--shard", std::to_string(k) + "/" + std::to_string(count)};
        args.insert(args.end(), extra.begin(), extra.end());
        const std::string folder = "shard" + std::to_string(count) + "_" + std::to_string(k);
        run_output part = run(args, folder);
        lines += part.lines;
        reports.insert(part.files.begin(), part.files.end());
      }
      EXPECT_EQ(lines, full.lines) << count << " shards";
      if (extra.empty()) {
        // Every report of the whole run, byte for byte (the logs of files read by two
        // shards are the same).
        for (const auto& [name, text] : whole.files) EXPECT_TRUE(reports[name] == text) << name;
      }
    }
  }
}

TEST(BatchParallelOptions, JobsAndShards) {
  struct option_case {
    std::vector<std::string> args;
    const char* error;  // start of the usage error; empty when accepted
  };
  const option_case cases[] = {
      {{"-j", "3"}, ""},
      {{"-j4"}, ""},
      {{"--jobs=2"}, ""},
      {{"-j", "0"}, "the number of jobs must be"},
      {{"-j", "two"}, "the number of jobs must be"},
      {{"-j", "99999999"}, "the number of jobs must be"},
      {{"--shard", "2/3"}, ""},
      {{"--shard=1/1"}, ""},
      {{"--shard", "0/3"}, "the shard must be K/N"},
      {{"--shard", "4/3"}, "the shard must be K/N"},
      {{"--shard", "1/0"}, "the shard must be K/N"},
      {{"--shard", "1-3"}, "the shard must be K/N"},
      {{"--shard", "/3"}, "the shard must be K/N"},
      {{"--shard", "+1/3"}, "the shard must be K/N"},
  };
  for (const option_case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("c.blif");
    const batch_parse_result r = parse_batch_options(args);
    SCOPED_TRACE(args.front() + (args.size() > 2 ? " " + args[1] : ""));
    if (*c.error == '\0') {
      EXPECT_EQ(r.request, batch_request::run) << r.error;
    } else {
      EXPECT_EQ(r.request, batch_request::usage_error);
      EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    }
  }
  const batch_parse_result r = parse_batch_options({"-j", "3", "--shard", "2/5", "c.blif"});
  EXPECT_EQ(r.options.jobs, 3u);
  ASSERT_TRUE(r.options.shard);
  EXPECT_EQ(r.options.shard->index, 2);
  EXPECT_EQ(r.options.shard->count, 5);
}

}  // namespace
