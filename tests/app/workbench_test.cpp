// The window's toolkit-free parts around a check: the limit fields, the
// progress words, the waveform rows of a witness and the pages of a report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/progress_text.h"
#include "app/report_pager.h"
#include "app/waveform_model.h"
#include "app/window_settings.h"

namespace fs = std::filesystem;

namespace {

// Feeds fixed values to the helpers behind a window and compares the text, numbers or rows they
// give back. Sizes and limits go from typed text to numbers; a refused text comes back as an empty
// optional, and for the limits also as a message. Progress counts become a headline with the
// engine's own counts below it, and a trace becomes one line per signal with one character per
// clock. The pager tests read a real file that a fixture writes before each test and removes
// afterwards, and they chain the pages through their byte offsets.
TEST(WindowSettings, SizesReadAndWriteInBinaryUnits) {
  const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
      {"1024", 1024},
      {" 3G ", std::uint64_t{3} << 30},
      {"512m", std::uint64_t{512} << 20},
      {"2 KiB", 2048},
      {"7KB", 7168},
      {"1T", std::uint64_t{1} << 40},
      {"5B", 5},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"-1", std::nullopt},
      {"3Q", std::nullopt},
      {"1.5G", std::nullopt},
      {"G", std::nullopt},
      {"17179869184T", std::nullopt},  // 2^64 bytes does not fit
  };
  // Blanks at the ends or before the unit, the letter case and a trailing B or iB make no
  // difference, and K is 1024 even in KB: 7KB is 7 * 1024 = 7168. Zero is refused just like a
  // malformed text.
  for (const auto& [text, bytes] : cases) EXPECT_EQ(parse_size(text), bytes) << text;
  for (std::uint64_t bytes : {std::uint64_t{1} << 30, std::uint64_t{768} << 20,
                              std::uint64_t{1000}, std::uint64_t{3} << 40}) {
    // 1000 is no multiple of 1024, so writing it rounded to K would lose bytes on the way back.
    EXPECT_EQ(parse_size(size_text(bytes)), bytes) << size_text(bytes);
  }
  EXPECT_EQ(size_text(std::uint64_t{1} << 30), "1G");
  // 1536M is one and a half G, but the reader refuses "1.5G", so the writer has to drop to the
  // largest unit that divides the size exactly.
  EXPECT_EQ(size_text(std::uint64_t{1536} << 20), "1536M");
}

TEST(WindowSettings, LimitsReadOrNameTheFieldThatDoesNot) {
  window_settings settings;
  std::string error;
  // Untouched settings are valid: the time stays an empty optional, while the two sizes read as 0.
  std::optional<check_limits> none = read_limits(settings, error);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->time);
  EXPECT_EQ(none->memory, 0u);
  EXPECT_EQ(none->report, 0u);

  settings.time_limit = "1.5";
  settings.memory_limit = "2G";
  settings.report_limit = "10M";
  // Seconds may carry a fraction, unlike sizes: "1.5" becomes 1500 ms.
  const std::optional<check_limits> all = read_limits(settings, error);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->time, std::chrono::milliseconds(1500));
  EXPECT_EQ(all->memory, std::uint64_t{2} << 30);
  EXPECT_EQ(all->report, std::uint64_t{10} << 20);

  // The fields of a row are engine, time, memory and report, in that order. One field per row is
  // bad, so the message has to name exactly that one.
  const std::vector<std::pair<window_settings, std::string>> refused = {
      {{"explicit", "ten", "", ""}, "time limit: \"ten\" is not a number of seconds"},
      {{"explicit", "-3", "", ""}, "time limit: \"-3\" is not a number of seconds"},
      {{"explicit", "", "lots", ""},
       "memory limit: \"lots\" is not a size (bytes, or a number with K, M, G or T)"},
      {{"explicit", "", "", "1X"},
       "report size: \"1X\" is not a size (bytes, or a number with K, M, G or T)"},
  };
  for (const auto& [bad, message] : refused) {
    error.clear();
    EXPECT_FALSE(read_limits(bad, error)) << message;
    EXPECT_EQ(error, message);
  }
}

TEST(WindowSettings, DefaultsBoundMemoryAndReport) {
  const window_settings defaults = default_window_settings(fallback_report_limit);
  EXPECT_EQ(defaults.engine, "explicit");
  EXPECT_EQ(defaults.time_limit, "");
  EXPECT_EQ(defaults.report_limit, "1G");
  const std::optional<std::uint64_t> memory = parse_size(defaults.memory_limit);
  ASSERT_TRUE(memory) << defaults.memory_limit;
  // The bounds are tied to the machine: with 16 GiB of memory the default must lie above 8 GiB and
  // at most at 12 GiB. Dividing before multiplying keeps the product from overflowing.
  EXPECT_LE(*memory, physical_memory() / 4 * 3);
  EXPECT_GT(*memory, physical_memory() / 2);
}

TEST(ProgressText, EachEngineShowsItsOwnCounts) {
  progress_counts counts;
  counts.states = 120;
  counts.cases = 3;
  counts.queue = 17;
  counts.passes = 4;
  counts.nodes = 5000;
  counts.frame = 6;
  EXPECT_EQ(progress_text("explicit", false, counts, 2),
            "checking ... 2 s\n120 states, 3 cases, queue 17");
  // The second argument replaces the state counts by the number of passes, although the counts of
  // states, cases and queue are still set.
  EXPECT_EQ(progress_text("explicit", true, counts, 2), "checking ... 2 s\n4 passes");
  EXPECT_EQ(progress_text("symbolic", false, counts, 2), "checking ... 2 s\n5000 nodes, frame 6");
  counts.nodes = 0;
  EXPECT_EQ(progress_text("sat", false, counts, 2), "checking ... 2 s\nframe 6");
  // Counts that are all zero add no second line.
  EXPECT_EQ(progress_text("auto", false, {}, 0), "checking ... 0 s");
  // After ten seconds state by state, the hint; never for the other engines.
  EXPECT_EQ(progress_text("explicit", false, {}, 9), "checking ... 9 s");
  // The hint starts at exactly 10 seconds; the call before, at 9, must not show it.
  EXPECT_EQ(progress_text("explicit", false, {}, 10),
            "checking ... 10 s\nslow? engine auto answers with one shortest witness");
  EXPECT_EQ(progress_text("sat", false, {}, 60), "checking ... 60 s");
  // The exhaustive checks run state by state with every engine: no hint.
  EXPECT_EQ(progress_text("explicit", false, {}, 60, false), "checking ... 60 s");
}

TEST(WaveformModel, CheckedOutputFirstThenEveryGroupInOrder) {
  trace_signals signals;
  signals.inputs = {"a", "b"};
  signals.free = {"f"};
  signals.latches = {"q"};
  signals.outputs = {"y", "z"};
  circuit_trace trace;
  // A step lists latches, inputs, outputs and free signals in that order. This one has no value
  // for f, which shows as x, the same mark that literal_free gives b in the second step.
  trace.steps.push_back({{0}, {1, 0}, {0, 1}, {}});
  trace.steps.push_back({{1}, {0, literal_free}, {1, 1}, {1}});
  // Output 1 is z: its row moves to the front and is not repeated among the outputs, so only y is
  // left at the end.
  const waveform_model model = waveform_of(signals, trace, 1, "c.blif: z always-true");
  EXPECT_EQ(model.clocks, 2u);
  EXPECT_EQ(model.deciding_clock, 1u);
  EXPECT_EQ(waveform_lines(model),
            (std::vector<std::string>{"output z 11", "input a 10", "input b 0x", "free f x1",
                                      "latch q 01", "output y 01"}));
  EXPECT_TRUE(model.rows[0].checked);
  EXPECT_EQ(std::count_if(model.rows.begin(), model.rows.end(),
                          [](const waveform_row& r) { return r.checked; }),
            1);
  // Without a checked output (out of range) every output keeps its place.
  EXPECT_EQ(waveform_lines(waveform_of(signals, trace, 5, "")).front(), "input a 10");
  // A trace without steps is accepted and gives no clocks.
  EXPECT_EQ(waveform_of(signals, {}, 0, "").clocks, 0u);
}

class ReportPagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so two tests of this fixture do not share a file.
    path_ = fs::temp_directory_path() /
            (std::string("quorvane pager ") +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    // Binary mode keeps the newlines as single bytes, so offsets match on every platform. The file
    // has 10 lines of 7 bytes and 90 of 8, 790 bytes in all, which takes many pages of 64.
    std::ofstream out(path_, std::ios::binary);
    for (int k = 0; k < 100; ++k) out << "line " << k << "\n";
  }
  void TearDown() override { fs::remove(path_); }
  std::string whole() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path path_;
};

TEST_F(ReportPagerTest, PagesOfWholeLinesCoverTheFileBothWays) {
  const report_pager pager(path_.string(), 64);
  std::string forward;
  report_page page = pager.page_at(0);
  std::vector<std::uint64_t> starts;
  while (true) {
    ASSERT_TRUE(page.error.empty()) << page.error;
    // A page stops before a line that would pass the limit: nine 7-byte lines make 63 bytes, and a
    // tenth would make 70.
    ASSERT_LE(page.text.size(), 64u);
    ASSERT_EQ(page.text.back(), '\n');
    starts.push_back(page.begin);
    forward += page.text;
    if (page.end >= page.file_size) break;
    // The end of a page is the offset just after its last byte, so it serves directly as the start
    // of the next.
    page = pager.page_at(page.end);
  }
  EXPECT_EQ(forward, whole());
  // Backwards from the last page, every page ends where the next one begins.
  std::string backward;
  page = pager.last_page();
  EXPECT_EQ(page.end, page.file_size);
  while (true) {
    backward = page.text + backward;
    if (page.begin == 0) break;
    const report_page before = pager.page_before(page.begin);
    // The start must strictly decrease, otherwise this loop would not end.
    ASSERT_LT(before.begin, page.begin);
    if (before.end > page.begin) {  // the first page may overlap: keep what is new
      // Close to the start of the file a full page can reach past the known part. With page.begin
      // at 28 and a page from 0 to 63, only the first 28 bytes are new.
      backward = before.text.substr(0, page.begin - before.begin) + backward;
      break;
    }
    ASSERT_EQ(before.end, page.begin);
    page = before;
  }
  EXPECT_EQ(backward, whole());
}

TEST_F(ReportPagerTest, AMissingFileSaysWhy) {
  const report_pager pager((path_.string() + ".missing"), 64);
  const report_page page = pager.page_at(0);
  // Opening problems come back inside the page, not as an exception, so the constructor must
  // succeed on a missing path. The words are the system's text for that error.
  EXPECT_EQ(page.error, "No such file or directory");
  EXPECT_TRUE(page.text.empty());
  EXPECT_EQ(pager.last_page().error, "No such file or directory");
}

}  // namespace
