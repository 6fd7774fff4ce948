// The batch front end: its options, its lines and its exit statuses.
#include "app/batch_options.h"
#include "app/batch_run.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <regex>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "app/byte_size.h"
#include "app/verdicts.h"
#include "check/check_facts.h"
#include "deep_counter.h"

namespace fs = std::filesystem;

namespace {

// Gives a file's whole content as one string. A file that cannot be opened gives an empty string,
// not an error, so a later search for text in a missing report ends at npos and fails there.
std::string check_testing_read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct options_case {
  std::vector<std::string> args;
  batch_request request;
  std::string error;  // start of the usage error text
};

// Each row is parsed on its own. Short options may share a dash: "-qcall" reads as -q, then -c
// with the value "all" attached. A letter that takes a value swallows the rest of its word, so
// "-cq" asks for a check kind named "q", and "-qo" ends with no value for -o.
TEST(BatchOptions, RequestsAndUsageErrors) {
  const std::vector<options_case> cases = {
      {{"c.blif"}, batch_request::run, ""},
      {{"-h"}, batch_request::help, ""},
      {{"--help", "c.blif"}, batch_request::help, ""},
      {{"-V"}, batch_request::version, ""},
      {{"--version"}, batch_request::version, ""},
      {{}, batch_request::usage_error, "no BLIF file"},
      {{"a.blif", "b.blif"}, batch_request::run, ""},
      {{"-qc", "all", "c.blif"}, batch_request::run, ""},
      {{"-qcall", "c.blif"}, batch_request::run, ""},
      {{"-cq", "c.blif"}, batch_request::usage_error, "unknown check kind 'q'"},
      {{"-qo"}, batch_request::usage_error, "option '-qo' needs a value"},
      {{"--time-limit", "2.5", "c.blif"}, batch_request::run, ""},
      {{"--time-limit", "0", "c.blif"}, batch_request::usage_error, "the time limit must be"},
      {{"--time-limit=-1", "c.blif"}, batch_request::usage_error, "the time limit must be"},
      {{"--time-limit", "5s", "c.blif"}, batch_request::usage_error, "the time limit must be"},
      {{"--time-limit", "inf", "c.blif"}, batch_request::usage_error, "the time limit must be"},
      {{"--max-cases", "3", "c.blif"}, batch_request::run, ""},
      {{"--max-cases", "0", "c.blif"}, batch_request::usage_error, "the case limit must be"},
      {{"--max-cases", "+3", "c.blif"}, batch_request::usage_error, "the case limit must be"},
      {{"--max-cases=99999999999999999999", "c.blif"}, batch_request::usage_error,
       "the case limit must be"},
      {{"-x", "c.blif"}, batch_request::usage_error, "unknown option '-x'"},
      {{"--outputs", "z", "c.blif"}, batch_request::usage_error, "unknown option"},
      {{"-c", "sometimes", "c.blif"}, batch_request::usage_error, "unknown check kind 'sometimes'"},
      {{"c.blif", "-o"}, batch_request::usage_error, "option '-o' needs a value"},
      {{"--json=yes", "c.blif"}, batch_request::usage_error, "option '--json' takes no value"},
      {{"--report-dir=", "c.blif"}, batch_request::usage_error, "empty report folder"},
      {{"-qx", "c.blif"}, batch_request::usage_error, "unknown option"},
      {{"--engine", "fast", "c.blif"}, batch_request::usage_error, "unknown engine 'fast'"},
      {{"--memory-limit", "512M", "c.blif"}, batch_request::run, ""},
      {{"--memory-limit", "0", "c.blif"}, batch_request::usage_error, "the memory limit must be"},
      {{"--max-report-size=2x", "c.blif"}, batch_request::usage_error,
       "the report size limit must be"},
  };
  for (const options_case& c : cases) {
    const batch_parse_result r = parse_batch_options(c.args);
    // The row without arguments needs its own label, since front() on an empty vector is
    // undefined.
    const std::string shown = c.args.empty() ? "(none)" : c.args.front();
    EXPECT_EQ(r.request, c.request) << shown;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: the rows give the opening words of the message and leave its ending free to change.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << shown << ": " << r.error;
  }
}

// A value may follow as the next word, after "=" in a long option, or attached to a short one. The
// first parse uses all three forms for the same option.
TEST(BatchOptions, ValuesInEveryForm) {
  const batch_parse_result r = parse_batch_options(
      {"-o", "z", "--output=a", "-oz", "-c", "backtrack", "--check", "all", "--json", "-q",
       "--report-dir", "out", "--", "-odd.blif"});
  ASSERT_EQ(r.request, batch_request::run) << r.error;
  // The "--" ends the options. Without it, "-odd.blif" would look like -o with the value "dd.blif"
  // rather than a file.
  EXPECT_EQ(r.options.file, "-odd.blif");
  // The output z is asked for twice, by "-o z" and by "-oz", but is kept once, at the place of its
  // first mention.
  EXPECT_EQ(r.options.outputs, (std::vector<std::string>{"z", "a"}));
  // An assertion that ends the test on failure, because front() below needs a list that is not
  // empty.
  ASSERT_EQ(r.options.checks.size(), 7u);
  EXPECT_EQ(r.options.checks.front(), check_kind::backward_always_false);
  EXPECT_TRUE(r.options.json);
  EXPECT_TRUE(r.options.quiet);
  EXPECT_EQ(r.options.report_dir, std::optional<std::string>("out"));
  EXPECT_TRUE(r.options.progress);

  const batch_parse_result c = parse_batch_options(
      {"a.blif", "-qc", "exists-true", "--no-progress", "--time-limit=0.5", "--max-cases", "7",
       "b.blif"});
  ASSERT_EQ(c.request, batch_request::run) << c.error;
  // Options may stand between and after the files. The files keep their given order, and `file` is
  // the first of them.
  EXPECT_EQ(c.options.files, (std::vector<std::string>{"a.blif", "b.blif"}));
  EXPECT_EQ(c.options.file, "a.blif");
  EXPECT_TRUE(c.options.quiet);
  EXPECT_FALSE(c.options.trace_inputs);
  // In "-qc exists-true" the last letter of the group takes the next word as its value. Naming a
  // check replaces the default list instead of adding to it.
  EXPECT_EQ(c.options.checks, std::vector<check_kind>{check_kind::exists_true});
  EXPECT_FALSE(c.options.progress);
  EXPECT_EQ(c.options.time_limit, std::optional<double>(0.5));
  EXPECT_EQ(c.options.max_cases, 7);

  const batch_parse_result m =
      parse_batch_options({"--memory-limit", "2G", "--max-report-size=1024k", "c.blif"});
  ASSERT_EQ(m.request, batch_request::run) << m.error;
  // The units are powers of 1024: 2G is 2 * 2^30 bytes, and 1024k is 1024 * 2^10 = 2^20 bytes.
  EXPECT_EQ(m.options.memory_limit, std::uint64_t{2} << 30);
  EXPECT_EQ(m.options.max_report_size, std::uint64_t{1} << 20);

  const batch_parse_result d = parse_batch_options({"c.blif"});
  EXPECT_EQ(d.options.checks, default_batch_checks());
  EXPECT_TRUE(d.options.outputs.empty());
}

TEST(ByteSize, NumbersWithAUnitOfPowersOf1024) {
  // A fraction is allowed as long as the result is at least one byte: 1.5G is 1.5 * 2^30 = 3 *
  // 2^29. "MB" and "KiB" both count in powers of 1024. An exponent, a sign or a space is refused,
  // and so is a product past 64 bits: 99999999999T is about 1.1 * 10^23, while 2^64 is about 1.8 *
  // 10^19.
  const std::pair<const char*, std::optional<std::uint64_t>> rows[] = {
      {"4096", 4096},
      {"1024k", std::uint64_t{1} << 20},
      {"512M", std::uint64_t{512} << 20},
      {"2G", std::uint64_t{2} << 30},
      {"2g", std::uint64_t{2} << 30},
      {"1T", std::uint64_t{1} << 40},
      {"1.5G", std::uint64_t{3} << 29},
      {"64KiB", std::uint64_t{64} << 10},
      {"8MB", std::uint64_t{8} << 20},
      {"", std::nullopt},
      {"0", std::nullopt},
      {"0.5", std::nullopt},  // less than a byte
      {"-1M", std::nullopt},
      {" 1M", std::nullopt},
      {"1 M", std::nullopt},
      {"1e3", std::nullopt},
      {"M", std::nullopt},
      {"1.2.3k", std::nullopt},
      {"3X", std::nullopt},
      {"99999999999T", std::nullopt},  // past what 64 bits count
  };
  for (const auto& [text, bytes] : rows) EXPECT_EQ(parse_byte_size(text), bytes) << text;
}

// The loop walks the table of check facts, so a kind added to that table fails here until the help
// text names it.
TEST(BatchOptions, HelpNamesEveryCheck) {
  const std::string help = batch_help_text();
  for (const check_facts& facts : all_check_facts) {
    const check_kind kind = facts.kind;
    EXPECT_NE(help.find(check_option_name(kind)), std::string::npos) << check_option_name(kind);
  }
  // The help text carries the program's version, so a change of version has to be made here as
  // well.
  EXPECT_NE(help.find("0.3.1"), std::string::npos);
}

// The installed manual page describes every long option that --help names.
TEST(BatchOptions, ManualPageNamesEveryOption) {
  std::ifstream in(QUORVANE_MAN_PAGE);
  std::stringstream page;
  page << in.rdbuf();
  // A page that could not be opened reads as empty. Stopping here gives one clear failure instead
  // of one for each option below.
  ASSERT_FALSE(page.str().empty());
  const std::string help = batch_help_text();
  // The group captures the name without its two leading dashes, so "--time-limit" gives
  // "time-limit", which the loop then escapes letter by letter.
  const std::regex long_option("--([a-z][a-z-]*)");
  long options = 0;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), long_option);
       it != std::sregex_iterator(); ++it, ++options) {
    // Dashes are escaped in the page's source: "--time-limit" is "\-\-time\-limit".
    std::string escaped = "\\-\\-";
    for (char c : (*it)[1].str()) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.str().find(escaped), std::string::npos) << (*it)[0];
  }
  // Guards the loop itself: if the expression matched nothing in the help, no option would be
  // compared and the test would pass without testing. The count is of mentions, so an option that
  // the help names twice counts twice.
  EXPECT_GE(options, 10);
  // Every engine of the registry, with its words, in the page and in the help.
  for (const engine_entry& e : engine_registry()) {
    // The page must repeat the registry's words exactly: the name on a .B line and the engine's
    // help as the whole next line. Rewording an engine's help in the registry therefore means
    // changing the page too. The help text is held only to the name at its indent, and the engine
    // list to name, tab and help on one line.
    EXPECT_NE(page.str().find(std::string(".B ") + e.name + "\n" + e.help + "\n"),
              std::string::npos)
        << e.name;
    EXPECT_NE(help.find(std::string("          ") + e.name + " "), std::string::npos) << e.name;
    EXPECT_NE(engine_list_text().find(std::string(e.name) + "\t" + e.help + "\n"),
              std::string::npos)
        << e.name;
  }
}

TEST(BatchJson, StringsAreEscaped) {
  EXPECT_EQ(json_string("a\"b\\c\nd\x01"), "\"a\\\"b\\\\c\\nd\\u0001\"");
  EXPECT_EQ(json_string("/tmp/100%s/c.blif"), "\"/tmp/100%s/c.blif\"");
}

// Output "one" is constant 1 and "zero" constant 0.
constexpr const char* constants_blif =
    ".model constants\n.inputs i\n.outputs zero one\n.latch n s 0\n"
    ".names s n\n0 1\n1 1\n.names one\n1\n.names zero\n.end\n";

// Gives each test a folder of its own holding one circuit, and runs the batch inside the test
// process with string streams for its output. The folder's name joins the test's name and the
// process id, so test processes running side by side do not share files. It also contains spaces,
// so the paths in the expected lines do too.
class BatchRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           (std::string("quorvane batch ") + testing::UnitTest::GetInstance()->current_test_info()->name() +
            " " + std::to_string(getpid()));
    // A process that ended early may have left a folder under the same name. Clearing it matters
    // because several tests assert that a file does not exist.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    circuit_ = (dir_ / "c.blif").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a run reads it.
    std::ofstream(circuit_) << constants_blif;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // `progress` shows the progress line of every check at once, as a terminal would.
  int run(std::vector<std::string> args, bool progress = false) {
    // Both streams start empty for each run, so a test that calls run() several times compares the
    // text of the latest call alone.
    out_.str("");
    err_.str("");
    args.push_back(circuit_);
    const batch_parse_result parsed = parse_batch_options(args);
    EXPECT_EQ(parsed.request, batch_request::run) << parsed.error;
    batch_options options = parsed.options;
    // Without `progress` the run is made quiet, which keeps the parsing messages out of err_ and
    // lets tests compare it exactly. With `progress`, only a -q among the arguments makes it
    // quiet.
    options.quiet = options.quiet || !progress;
    options.progress_on_any_stream = progress;
    // With no delay even a check that ends at once gets to show its line. Otherwise what appears
    // would depend on how fast the machine is.
    if (progress) options.progress_delay = std::chrono::milliseconds(0);
    return run_batch(options, out_, err_);
  }

  fs::path dir_;
  // The path that run() appends as the last argument. A test points it at another file, or at "-",
  // to run something other than the circuit SetUp wrote.
  std::string circuit_;
  std::ostringstream out_;
  std::ostringstream err_;
};

// Two checks in one run put the output and the check into the report's name, as in
// c.blif.one.exists-true.rst, while a single check writes plain c.blif.rst. A line names its
// report when there is a run to look at: an "exists" property that holds or an "always" property
// that fails.
TEST_F(BatchRun, StatusFollowsTheVerdicts) {
  EXPECT_EQ(run({"-o", "one", "-c", "always-true", "-c", "exists-true"}), batch_all_hold);
  EXPECT_EQ(out_.str(),
            "always-true: output one always true:    PROPERTY VERIFIED!\n"
            "exists-true: output one exists as true:    PROPERTY VERIFIED!   results in " +
                circuit_ + ".one.exists-true.rst\n");
  EXPECT_EQ(err_.str(), "");
  EXPECT_EQ(run({"-o", "zero", "-c", "always-true"}), batch_some_fail);
  EXPECT_EQ(out_.str(),
            "always-true: output zero always true: FALSE PROPERTY!   results in " + circuit_ + ".rst\n");
  EXPECT_TRUE(fs::exists(circuit_ + ".log"));
}

// A symbolic link where the log, the report or a waveform file goes is replaced by
// a fresh file: the file it pointed to is left as it was.
TEST_F(BatchRun, OutputFilesReplaceSymbolicLinksAndLeaveTheirTargets) {
  const fs::path victim = dir_ / "victim";
  std::ofstream(victim) << "keep\n";
  const fs::path waves = dir_ / "waves";
  fs::create_directories(waves);
  const std::vector<fs::path> links = {circuit_ + ".log", circuit_ + ".rst",
                                       waves / "c.blif.zero.always-true.vcd"};
  // All three links lead to the same file, so a write that followed even one of them would change
  // its "keep" line.
  for (const fs::path& link : links) fs::create_symlink(victim, link);
  EXPECT_EQ(run({"-o", "zero", "-c", "always-true", "--vcd", waves.string()}), batch_some_fail);
  EXPECT_EQ(check_testing_read(victim.string()), "keep\n");
  for (const fs::path& link : links) {
    SCOPED_TRACE(link.string());
    // Both tests are needed. is_regular_file follows links, so a link still leading to the victim
    // would pass it, and is_symlink is also false for a path where nothing exists.
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_regular_file(link));
  }
  EXPECT_NE(check_testing_read(circuit_ + ".rst").find("CHECK PROPERTY: zero"), std::string::npos);
}

// The circuit declares zero before one, yet the lines come with one first, so the order expected
// here is not that of the declaration.
TEST_F(BatchRun, DefaultIsEveryOutputInOutputOrderEachWithItsReport) {
  EXPECT_EQ(run({"-c", "exists-false"}), batch_some_fail);
  EXPECT_EQ(out_.str(),
            "exists-false: output one exists as false: FALSE PROPERTY!\n"
            "exists-false: output zero exists as false:    PROPERTY VERIFIED!   results in " +
                circuit_ + ".zero.exists-false.rst\n");
  // The report of the failing check is written too, though its line does not mention it.
  EXPECT_TRUE(fs::exists(circuit_ + ".one.exists-false.rst"));
  EXPECT_FALSE(fs::exists(circuit_ + ".rst"));
}

TEST_F(BatchRun, JsonLinesAndOneReportPerCheck) {
  const std::string reports = (dir_ / "reports").string();
  // The report folder has not been created at this point, so the run has to make it.
  EXPECT_EQ(run({"--json", "--report-dir", reports, "-o", "zero", "-c", "always-false", "-c",
                 "exh-exists-false"}),
            batch_all_hold);
  std::istringstream lines(out_.str());
  std::string first, second, extra;
  ASSERT_TRUE(std::getline(lines, first));
  ASSERT_TRUE(std::getline(lines, second));
  // A third line must not exist: two checks give exactly two objects, one on each line.
  EXPECT_FALSE(std::getline(lines, extra));
  const std::string report = (fs::path(reports) / "c.blif.zero.always-false.rst").string();
  // The start and the end of the object are compared separately, because the fields between them
  // include the time the check took, which differs from run to run.
  EXPECT_EQ(first.rfind("{\"file\":" + json_string(circuit_) +
                            ",\"output\":\"zero\",\"check\":\"always-false\",\"verdict\":\"holds\",",
                        0),
            0u)
      << first;
  EXPECT_NE(first.find(",\"report\":" + json_string(report) + ",\"witness\":null}"), std::string::npos)
      << first;
  EXPECT_NE(second.find("\"check\":\"exh-exists-false\""), std::string::npos) << second;
  EXPECT_TRUE(fs::exists(report));
  EXPECT_TRUE(fs::exists(fs::path(reports) / "c.blif.zero.exh-exists-false.rst"));
  EXPECT_FALSE(fs::exists(circuit_ + ".rst"));
}

TEST_F(BatchRun, EachEngineNamesItselfItsDepthAndTheStatesItCounted) {
  // `depth` and `states` hold the text expected in the JSON, so "null" here is the JSON word and
  // not a null pointer.
  struct engine_case {
    std::vector<std::string> args;
    const char* engine;
    const char* depth;   // the run's steps; null without a run
    const char* states;  // null where the engine counts no states
  };
  // The latch starts at 0 and its next value is 1 whatever it holds, so the circuit has two
  // reachable states. The symbolic always-true row, which has to visit them all, counts 2. A row
  // with no run to show has the depth null.
  const std::vector<engine_case> cases = {
      {{"--engine", "explicit", "-c", "exists-true"}, "explicit", "1", "0"},
      {{"--engine", "explicit", "-c", "always-true"}, "explicit", "null", "1"},
      {{"--engine", "symbolic", "-c", "exists-true"}, "symbolic", "1", "1"},
      {{"-c", "exists-true"}, "symbolic", "1", "1"},  // auto
      {{"--engine", "sat", "-c", "exists-true"}, "sat", "1", "null"},
      {{"--engine", "sat", "-c", "always-true"}, "sat", "null", "null"},
      {{"--engine", "symbolic", "-c", "always-true"}, "symbolic", "null", "2"},
      // The exhaustive checks enumerate paths: they stay on the explicit engine.
      {{"--engine", "symbolic", "-c", "exh-exists-true"}, "explicit", "1", "1"},
  };
  // Taken by value, since the common arguments are appended to the row's own list.
  for (engine_case c : cases) {
    c.args.insert(c.args.end(), {"--json", "-o", "one"});
    EXPECT_EQ(run(c.args), batch_all_hold);
    const std::string line = out_.str();
    EXPECT_NE(line.find(std::string("\"engine\":\"") + c.engine + "\""), std::string::npos) << line;
    // The comma after the value closes the number: without it, a depth of 1 would also match 10 or
    // 12.
    EXPECT_NE(line.find(std::string("\"depth\":") + c.depth + ","), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("\"states\":") + c.states + ","), std::string::npos) << line;
  }
}

TEST_F(BatchRun, BadRequestsEndWithStatusTwo) {
  EXPECT_EQ(run({"-o", "nothing"}), batch_error);
  EXPECT_EQ(out_.str(), "");
  EXPECT_NE(err_.str().find("no output named 'nothing' in " + circuit_ + "; its outputs: one, zero"),
            std::string::npos)
      << err_.str();

  circuit_ = (dir_ / "missing.blif").string();
  EXPECT_EQ(run({}), batch_error);
  EXPECT_EQ(err_.str(), "file not found!\n" + circuit_ + ": No such file or directory\n");
  // A circuit that cannot be opened leaves no log behind.
  EXPECT_FALSE(fs::exists(circuit_ + ".log"));

  circuit_ = (dir_ / "bad.blif").string();
  std::ofstream(circuit_) << ".model bad\n.outputs y\n.inputs x\n.end\n";
  EXPECT_EQ(run({}), batch_error);
  EXPECT_EQ(err_.str(),
            circuit_ + ":3: syntax error, unexpected TOKEN_inputs, expecting TOKEN_latch or TOKEN_names or "
            "TOKEN_end\nerror in parsing file! \n");
}

TEST_F(BatchRun, ProgressLineIsClearedAndLeavesTheResultsAlone) {
  // The explicit engine shows its progress; the symbolic one answers at once. On one
  // processor every update shows (workers pass theirs on at the pace of the main process).
  const std::vector<std::string> args = {"--engine", "explicit", "-o", "one", "-c",
                                         "always-true", "-c", "backtrack", "-j", "1"};
  // The run without progress supplies the reference: the same arguments with progress must leave
  // the result lines identical.
  run(args);
  const std::string results = out_.str();
  EXPECT_EQ(run(args, true), batch_some_fail);
  EXPECT_EQ(out_.str(), results);
  const std::string err = err_.str();
  const std::string line = "\r  one always-true: 1 states explored, 0 queued";
  const std::size_t shown = err.find(line);
  ASSERT_NE(shown, std::string::npos) << err;
  // Clearing means returning to the start, writing blanks over the text and returning again. The
  // blanks number one fewer than line.size(), because `line` begins with a carriage return that
  // takes no column. The match must begin right where the shown line ends, so nothing may come
  // between the two.
  EXPECT_EQ(err.find("\r" + std::string(line.size() - 1, ' ') + "\r", shown), shown + line.size())
      << err;
  EXPECT_NE(err.find("\r  one backtrack: 2 passes"), std::string::npos) << err;

  // -q leaves the progress line alone; --no-progress removes it.
  EXPECT_EQ(run({"-q", "--engine", "explicit", "-o", "one", "-c", "always-true", "-j", "1"}, true),
            batch_all_hold);
  EXPECT_NE(err_.str().find("\r  one always-true: "), std::string::npos) << err_.str();
  EXPECT_EQ(run({"--no-progress", "--engine", "explicit", "-o", "one", "-c", "always-true"}, true),
            batch_all_hold);
  // Neither -q nor the helper made this run quiet, so the two parsing messages remain, and the
  // exact comparison shows that no progress line came with them.
  EXPECT_EQ(err_.str(), "preparsing file ...\nparsing terminated ...\n");
}

// The input sensitivity trace of the exhaustive checks shows only when asked for.
TEST_F(BatchRun, InputTraceOnlyWhenAskedFor) {
  // The third row shows that -q wins over --trace-inputs.
  const std::vector<std::pair<std::vector<std::string>, bool>> cases = {
      {{}, false}, {{"--trace-inputs"}, true}, {{"--trace-inputs", "-q"}, false}};
  for (const auto& [extra, shown] : cases) {
    std::vector<std::string> args = {"--no-progress", "-o", "one", "-c", "exh-exists-true"};
    args.insert(args.end(), extra.begin(), extra.end());
    // Passing true keeps run() from forcing quiet, which would hide the trace in each row. The
    // --no-progress argument then keeps the progress line out.
    EXPECT_EQ(run(args, true), batch_all_hold);
    EXPECT_EQ(err_.str().find("SENSIBILITE ENTREES") != std::string::npos, shown) << err_.str();
  }
}

TEST_F(BatchRun, UnwritableReportIsNotNamedAndIsAnError) {
  // A folder standing at the report's path makes opening it fail whatever rights the user has, so
  // the test also works for root, where a read-only file would not stop the write.
  fs::create_directory(circuit_ + ".rst");
  EXPECT_EQ(run({"--json", "-o", "one", "-c", "always-true"}), batch_error);
  EXPECT_NE(out_.str().find("\"report\":null,"), std::string::npos) << out_.str();
  EXPECT_NE(err_.str().find("cannot write the result file " + circuit_ + ".rst: Is a directory"),
            std::string::npos)
      << err_.str();
}

// A write the system refuses (here past a file size limit of 8 bytes, as on a
// full disk) is an error of the run, with the system's reason, status 2 even
// though the property holds; the lines of a worker process reach the terminal
// whole all the same.
TEST_F(BatchRun, ReportThatCannotBeWrittenIsAnError) {
  for (const char* jobs : {"1", "2"}) {
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. An unprivileged process may raise that again up to the hard
    // limit, but could not raise a lowered hard limit.
    small.rlim_cur = 8;
    // The default action of SIGXFSZ ends the process. While it is ignored, the write fails with
    // EFBIG instead, which is the "File too large" in the expected message. Forked processes
    // inherit the ignored signal.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int status = run({"--engine", "explicit", "-j", jobs, "-o", "one", "-c", "always-true"});
    // The limit is restored before the first expectation on the result, since a failure message
    // going to a file would run into it as well.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(status, batch_error) << "-j " << jobs;
    EXPECT_EQ(out_.str(), "always-true: output one always true:    PROPERTY VERIFIED!\n");
    EXPECT_EQ(err_.str(), "quorvane-check: cannot write the result file " + circuit_ +
                              ".rst: File too large\n");
  }
}

// Statuses by precedence: error, then a failing property, then an unknown verdict.
TEST(BatchStatus, ErrorOutweighsFailureWhichOutweighsUnknown) {
  const int all[] = {batch_all_hold, batch_some_fail, batch_error, batch_some_unknown};
  // Rows and columns follow the order of `all`. The result is not simply the larger number:
  // unknown is 3 and failing is 1, yet together they give 1. The table is symmetric, so the order
  // of combining does not matter.
  const int expected[4][4] = {{0, 1, 2, 3}, {1, 1, 2, 1}, {2, 2, 2, 2}, {3, 1, 2, 3}};
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(combined_status(all[a], all[b]), expected[a][b]) << all[a] << " " << all[b];
  }
}

TEST_F(BatchRun, TimeLimitGivesUnknownAndStatusThree) {
  // A deadline of a nanosecond passes before the first state is explored.
  EXPECT_EQ(run({"--engine", "explicit", "--json", "--time-limit", "1e-9", "-o", "one", "-c",
                 "always-true"}),
            batch_some_unknown);
  EXPECT_NE(out_.str().find("\"verdict\":\"unknown\",\"cases\":0"), std::string::npos)
      << out_.str();
  // A single check writes to the same .rst on each run, so the report is read before the next run
  // replaces it.
  EXPECT_NE(check_testing_read(circuit_ + ".rst").find("STOPPED BY THE TIME LIMIT\n"),
            std::string::npos);
  EXPECT_EQ(run({"--engine", "explicit", "--time-limit", "1e-9", "-o", "one", "-c", "exists-true"}),
            batch_some_unknown);
  EXPECT_EQ(out_.str(),
            "exists-true: output one exists as true: UNKNOWN, stopped by the time limit\n");
  // A failing verdict outweighs the unknown one.
  EXPECT_EQ(run({"--engine", "explicit", "--time-limit", "1e-9", "-o", "one", "-o", "zero", "-c",
                 "backtrack"}),
            batch_some_fail);
  // The symbolic engine stops before its first image; a run within the states
  // found by then still decides: "one" is 1 in the initial state.
  EXPECT_EQ(run({"--engine", "symbolic", "--time-limit", "1e-9", "-o", "one", "-c", "always-true"}),
            batch_some_unknown);
  EXPECT_EQ(out_.str(), "always-true: output one always true: UNKNOWN, stopped by the time limit\n");
  EXPECT_NE(check_testing_read(circuit_ + ".rst").find("STOPPED BY THE TIME LIMIT\n"),
            std::string::npos);
  EXPECT_EQ(run({"--engine", "symbolic", "--time-limit", "1e-9", "-o", "one", "-c", "exists-true"}),
            batch_all_hold);
}

// A memory bound below what the program already holds stops every engine at its first poll:
// the verdict is unknown, the report says why, the status is 3.
TEST_F(BatchRun, MemoryLimitStopsEveryEngine) {
  // Overwrites the circuit from SetUp at the same path, so run() picks up the counter without
  // further changes.
  std::ofstream(circuit_) << deep_counter_blif();
  for (const char* engine : {"explicit", "symbolic", "sat", "auto"}) {
    for (const char* check : {"always-false", "backtrack"}) {
      SCOPED_TRACE(std::string(engine) + " " + check);
      EXPECT_EQ(run({"--engine", engine, "--memory-limit", "1k", "-c", check}), batch_some_unknown);
      EXPECT_NE(out_.str().find("UNKNOWN, stopped by the memory limit\n"), std::string::npos)
          << out_.str();
      EXPECT_NE(check_testing_read(circuit_ + ".rst").find("STOPPED BY THE MEMORY LIMIT\n"),
                std::string::npos);
    }
  }
}

// A report that reaches its bound stops the check: before any case the verdict is unknown;
// a case already written (the explicit engine's) or a run already found (an engine's, whose
// report is written after it) keeps its verdict.
TEST_F(BatchRun, ReportSizeLimitKeepsADecidedVerdict) {
  // `printed` is the start of the output line, so a row need not spell out the report's path.
  struct row {
    const char* engine;
    const char* size;
    int status;
    const char* printed;
  };
  const row rows[] = {
      {"explicit", "1", batch_some_unknown,
       "exists-true: output one exists as true: UNKNOWN, stopped by the report size limit\n"},
      {"explicit", "60", batch_all_hold, "exists-true: output one exists as true:    PROPERTY VERIFIED!"},
      {"symbolic", "1", batch_all_hold, "exists-true: output one exists as true:    PROPERTY VERIFIED!"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::string(r.engine) + " " + r.size);
    EXPECT_EQ(run({"--engine", r.engine, "--max-report-size", r.size, "-o", "one", "-c",
                   "exists-true"}),
              r.status);
    EXPECT_EQ(out_.str().rfind(r.printed, 0), 0u) << out_.str();
    // The closing line is expected even with a bound of 1 byte, so the bound stops the check but
    // does not cut off the note that says why.
    EXPECT_NE(check_testing_read(circuit_ + ".rst").find("STOPPED BY THE REPORT SIZE LIMIT\n"),
              std::string::npos);
  }
}

TEST_F(BatchRun, AutoLeavesACircuitBeyondTheTraversalToTheSatEngine) {
  std::ofstream(circuit_) << deep_counter_blif();
  // No engine is named, so the choice is left to auto. The always-false property holds, so there
  // is no run and the depth is null.
  EXPECT_EQ(run({"--json", "-c", "always-false"}), batch_all_hold);
  EXPECT_NE(out_.str().find("\"engine\":\"sat\",\"depth\":null"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("\"states\":null"), std::string::npos) << out_.str();
}

TEST_F(BatchRun, CaseLimitStopsAfterTheNthCase) {
  // A two-bit counter counting while `en` is 1: `top` (state 3) is 1 in two transitions.
  std::ofstream(circuit_) << ".model counter\n.inputs en\n.outputs top\n.latch n0 s0 0\n"
                             ".latch n1 s1 0\n.names en s0 n0\n10 1\n01 1\n"
                             ".names en s0 s1 n1\n110 1\n0-1 1\n-01 1\n.names s0 s1 top\n11 1\n.end\n";
  // The explicit engine reports every case; the symbolic one a single run.
  EXPECT_EQ(run({"--engine", "explicit", "--json", "-c", "exists-true"}), batch_all_hold);
  EXPECT_NE(out_.str().find("\"cases\":2"), std::string::npos) << out_.str();
  EXPECT_EQ(run({"--engine", "explicit", "--json", "--max-cases", "1", "-c", "exists-true"}),
            batch_all_hold);
  // One case is enough to prove an "exists" property, so stopping early still gives "holds" and
  // not "unknown".
  EXPECT_NE(out_.str().find("\"verdict\":\"holds\",\"cases\":1"), std::string::npos) << out_.str();
  const std::string report = check_testing_read(circuit_ + ".rst");
  EXPECT_NE(report.find("STOPPED BY THE CASE LIMIT\nEXPLORATION TERMINATED"), std::string::npos)
      << report;
  EXPECT_NE(report.find("==> FINDING 1 GOOD CASES"), std::string::npos) << report;
}

// With --report-dir the .log goes there too; standard input, as "-" or /dev/stdin, names
// its files "stdin", in the current folder.
TEST_F(BatchRun, ReportFolderAndStandardInputNameTheCircuitsFiles) {
  const std::string reports = (dir_ / "reports").string();
  fs::create_directory(reports);
  EXPECT_EQ(run({"--report-dir", reports, "-o", "one", "-c", "always-true"}), batch_all_hold);
  EXPECT_TRUE(fs::exists(reports + "/c.blif.log"));
  EXPECT_FALSE(fs::exists(circuit_ + ".log"));
  // circuit_ is about to become "-" and "/dev/stdin", so the real path is kept for opening.
  const std::string file = circuit_;
  const fs::path cwd = fs::current_path();
  // Files named after standard input go to the current folder, so the test moves into a folder
  // that TearDown deletes.
  fs::current_path(reports);
  for (const char* name : {"-", "/dev/stdin"}) {
    SCOPED_TRACE(name);
    // Keeps a second descriptor for the real standard input, so it can be put back after the run.
    const int saved = dup(STDIN_FILENO);
    // Opened anew in each round: the run reads the descriptor to its end, and a reused one would
    // give the second name an empty circuit.
    const int in = open(file.c_str(), O_RDONLY);
    ASSERT_GE(in, 0);
    dup2(in, STDIN_FILENO);
    close(in);
    circuit_ = name;
    const int status = run({"-o", "one", "-c", "always-true", "-c", "exists-true"});
    // Put back before the expectations, so the test program has its own input again whatever the
    // result.
    dup2(saved, STDIN_FILENO);
    close(saved);
    EXPECT_EQ(status, batch_all_hold) << err_.str();
    EXPECT_TRUE(fs::exists(reports + "/stdin.log"));
    EXPECT_TRUE(fs::exists(reports + "/stdin.one.exists-true.rst"));
    // Removed so that the second name has to write the log itself for its existence check to pass.
    fs::remove(reports + "/stdin.log");
  }
  // Leaves the folder before TearDown deletes it, and lets later tests in this process start from
  // the original one.
  fs::current_path(cwd);
}

TEST_F(BatchRun, SeveralCircuitsInOneRun) {
  const std::string second = (dir_ / "d.blif").string();
  std::ofstream(second) << constants_blif;
  const std::string missing = (dir_ / "missing.blif").string();
  out_.str("");
  err_.str("");
  // Calls the parser and run_batch directly, because run() would append circuit_ as a further
  // file. The missing file stands in the middle, so the circuit after it shows that the run goes
  // on past an error.
  batch_options options = parse_batch_options({"-q", "--no-progress", "--json", "-o", "one", "-c",
                                               "always-true", circuit_, missing, second})
                              .options;
  // Both circuits that can be read have a property that holds, but the missing one decides the
  // status of the whole run.
  EXPECT_EQ(run_batch(options, out_, err_), batch_error);
  const std::string out = out_.str();
  EXPECT_NE(out.find("{\"file\":" + json_string(circuit_)), std::string::npos) << out;
  EXPECT_NE(out.find("{\"file\":" + json_string(second)), std::string::npos) << out;
  EXPECT_EQ(err_.str(), "file not found!\n" + missing + ": No such file or directory\n");
  EXPECT_TRUE(fs::exists(second + ".rst"));
}

TEST_F(BatchRun, StopRequestStartsNoCheck) {
  // Set before the run begins, as if the request had come before the first check. The options hold
  // only its address, so it has to outlive the run_batch call.
  std::atomic<bool> stop{true};
  batch_options options = parse_batch_options({"-q", circuit_}).options;
  options.stop = &stop;
  // With no check started there is no verdict to change the status, and it stays at the one for
  // success.
  EXPECT_EQ(run_batch(options, out_, err_), batch_all_hold);
  EXPECT_EQ(out_.str(), "");
}

}  // namespace
