// The load and check actions of the window, run with a scripted file selector
// and recorded message boxes, without a display.
#include "app/quorvane_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "automaton/b_automaton.h"
#include "check/check_facts.h"

namespace fs = std::filesystem;

namespace {

// A combinational circuit whose outputs, z and a, are listed in reverse byte order.
constexpr const char* za_blif =
    ".model za\n.inputs x\n.outputs z a\n.names x z\n1 1\n.names x a\n0 1\n.end\n";

// One latch (0, then 1 for ever); output one is constant 1, zero constant 0.
constexpr const char* constants_blif =
    ".model constants\n.inputs i\n.outputs zero one\n.latch n s 0\n"
    ".names s n\n0 1\n1 1\n.names one\n1\n.names zero\n.end\n";

// The latch input n has no table: both latches take the same free value in each
// step, so q1 and q2 are always equal and `differ` is never 1.
constexpr const char* shared_latch_input_blif =
    ".model shared\n.inputs a\n.outputs differ\n.latch n q1 0\n.latch n q2 0\n"
    ".names q1 q2 differ\n01 1\n10 1\n.end\n";

// A table reads the latch input n, which no table defines: m copies n into the latch r,
// so q and r are always equal; `now` is n read in the step that the latch q takes.
constexpr const char* read_latch_input_blif =
    ".model read\n.inputs a\n.outputs differ now\n.latch n q 0\n.latch m r 0\n"
    ".names n m\n1 1\n.names q r differ\n01 1\n10 1\n.names n q now\n10 1\n.end\n";

// y needs b and b needs y with no latch between them, so neither has a value to start from. The
// load reports the cycle as "y -> b -> y".
constexpr const char* loop_blif =
    ".model loop\n.inputs x\n.outputs y\n.names x b y\n11 1\n.names y b\n1 1\n.end\n";

// A two-bit counter that counts while `en` is 1; `three` is 1 in state 11,
// first after three steps of counting.
constexpr const char* counter_blif =
    ".model cnt\n.inputs en\n.outputs three\n.latch n0 q0 0\n.latch n1 q1 0\n"
    ".names en q0 n0\n01 1\n10 1\n.names en q0 q1 n1\n0-1 1\n-01 1\n110 1\n"
    ".names q0 q1 three\n11 1\n.end\n";

constexpr const char* syntax_error_blif = ".model bad\n.outputs y\n.inputs x\n.end\n";

constexpr const char* overlap_blif = ".model overlap\n.inputs a\n.outputs a\n.names a\n1\n.end\n";

// Identifiers may hold "_" and "@", which the toolkit's menus would interpret.
constexpr const char* odd_names_blif =
    ".model odd\n.inputs x\n.outputs x_y @z a@_b\n.names x x_y\n1 1\n.names x @z\n0 1\n"
    ".names x a@_b\n1 1\n.end\n";

// Gives each test its own directory and a started shell whose callbacks write into the vectors
// below. A test queues answers, calls the shell as the window would, then compares boxes_, drawn_
// or the window model.
class ShellTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // The space and the "%s" end up in the paths used here, so a message that used a path as a
    // format string would no longer match. The test name keeps the directories of different tests
    // apart.
    dir_ = fs::temp_directory_path() / (std::string("quorvane 100%s ") + info->name());
    // A run that broke off can leave files behind, and an old .rst or .log would disturb the tests
    // that ask whether one exists.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    shell_.start();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The stream is a temporary, closed at the end of its statement, so the text is in the file
  // before a caller loads the returned path. An existing file of that name is overwritten.
  std::string write(const std::string& name, const std::string& text) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  // The answer must be queued first, because shell_.load() asks the selector callback, which takes
  // it from the front of answers_.
  void load(const std::string& path) {
    answers_.push_back(path);
    shell_.load();
  }
  // An empty optional is the selector's answer when the user cancels.
  void cancel() {
    answers_.push_back(std::nullopt);
    shell_.load();
  }

  // The state shared by a fresh start, a cancelled selection and a failed load: no automaton, no
  // outputs to choose, no check buttons and no file name shown.
  void expect_no_circuit() const {
    const window_model& w = shell_.window();
    EXPECT_EQ(shell_.current_automaton(), nullptr);
    EXPECT_FALSE(w.choice_visible);
    EXPECT_TRUE(w.choice_items.empty());
    EXPECT_EQ(w.choice_value, -1);
    EXPECT_FALSE(w.check_buttons_visible);
    EXPECT_EQ(w.file_text, "");
  }

  std::string last_box() const { return boxes_.empty() ? "" : boxes_.back(); }

  // Builds callbacks that record instead of displaying. The prefixes "message: " and "alert: "
  // keep both kinds of box in one list, so their order can be compared. run_check and show_verdict
  // stay unset here; tests that need them set them on their own copy, and without show_verdict the
  // verdicts arrive as messages.
  shell_seam seam() {
    shell_seam s;
    s.choose_file = [this](const std::string& message, const std::string& pattern) {
      selector_calls_.push_back(message + " " + pattern);
      // There must be an answer in the queue: front() on an empty deque is undefined. An answer is
      // used once.
      std::optional<std::string> answer = answers_.front();
      answers_.pop_front();
      return answer;
    };
    s.show_message = [this](const std::string& text) { boxes_.push_back("message: " + text); };
    s.show_alert = [this](const std::string& text) { boxes_.push_back("alert: " + text); };
    s.refresh = [this](const window_model& w, bool draw_now) {
      // Only requests to draw at once are kept, as copies, so drawn_ shows what the window looked
      // like at that moment even after the model has changed.
      if (draw_now) drawn_.push_back(w);
    };
    s.choose_save_file = [this](const std::string& message, const std::string& suggested) {
      save_suggestions_.push_back(message + ": " + suggested);
      // Unlike the load answers this one is not used up; it holds until a test changes it, and
      // empty means cancelled.
      return save_answer_;
    };
    s.show_waveform = [this](const waveform_model& m) { waveforms_.push_back(m); };
    s.show_report = [this](const std::string& path) { reports_shown_.push_back(path); };
    return s;
  }

  fs::path dir_;
  std::deque<std::optional<std::string>> answers_;
  // Filled only by the test that installs show_verdict.
  std::vector<verdict_kind> verdicts_;
  std::vector<waveform_model> waveforms_;
  std::vector<std::string> reports_shown_;
  std::optional<std::string> save_answer_;
  std::vector<std::string> save_suggestions_;
  std::vector<std::string> selector_calls_;
  std::vector<std::string> boxes_;
  std::vector<window_model> drawn_;
  // Declared last because its callbacks write into the members above: they are constructed before
  // the shell and destroyed after it.
  quorvane_shell shell_{seam()};
};

TEST_F(ShellTest, StartsWithoutCircuit) {
  expect_no_circuit();
  EXPECT_FALSE(shell_.window().computing_visible);
  EXPECT_TRUE(boxes_.empty());
}

// The file lists z before a, but the choice shows a, z, so position 1 is z. Loading alone selects
// nothing: the value is -1 and the check buttons appear only after a pick.
TEST_F(ShellTest, LoadFillsTheChoiceInOutputOrder) {
  const std::string path = write("c.blif", za_blif);
  load(path);
  EXPECT_EQ(selector_calls_, std::vector<std::string>{"load blif file *.blif"});
  EXPECT_TRUE(boxes_.empty());
  ASSERT_NE(shell_.current_automaton(), nullptr);
  const window_model& w = shell_.window();
  EXPECT_TRUE(w.choice_visible);
  EXPECT_EQ(w.choice_items, (std::vector<std::string>{"a", "z"}));
  EXPECT_EQ(shell_.output_list(), (std::list<std::string>{"a", "z"}));
  EXPECT_EQ(w.choice_value, -1);
  EXPECT_FALSE(w.check_buttons_visible);
  EXPECT_EQ(w.file_text, path);
  // The suffix is added to the whole path and does not replace .blif, giving c.blif.log and
  // c.blif.rst. The log exists right after the load.
  EXPECT_EQ(shell_.log_name(), path + ".log");
  EXPECT_EQ(shell_.rst_name(), path + ".rst");
  EXPECT_TRUE(fs::exists(path + ".log"));

  shell_.pick_output(1);
  EXPECT_EQ(shell_.window().choice_value, 1);
  EXPECT_TRUE(shell_.window().check_buttons_visible);
  shell_.pick_output(1);  // picking again changes nothing
  EXPECT_TRUE(shell_.window().check_buttons_visible);
  EXPECT_TRUE(boxes_.empty());
}

// In byte order "@" comes before the lower-case letters, hence @z first. The names must arrive
// without escapes, since the lists are compared exactly.
TEST_F(ShellTest, NamesAreListedExactlyAsInTheFile) {
  load(write("odd.blif", odd_names_blif));
  EXPECT_TRUE(boxes_.empty()) << last_box();
  EXPECT_EQ(shell_.window().choice_items, (std::vector<std::string>{"@z", "a@_b", "x_y"}));
}

// A file to load and the boxes it must raise, in order.
struct failed_load {
  const char* name;
  const char* blif;  // null: the file does not exist
  std::vector<std::string> boxes;
};

TEST_F(ShellTest, FailedLoadsEndWithoutCircuit) {
  const std::string parse_error = "message: error in parsing file! ";
  // Builds the position that ends a parser alert: a new line, the full path, the line number and a
  // colon, as in "syntax.blif:3:" behind the directory.
  auto at = [this](const char* name, int line) {
    return "\n" + (dir_ / name).string() + ":" + std::to_string(line) + ":";
  };
  const std::vector<failed_load> cases = {
      {"missing.blif",
       nullptr,
       {"message: file not found!\n" + (dir_ / "missing.blif").string() +
        ": No such file or directory"}},
      {"loop.blif", loop_blif, {"message: ERROR DEPENDANCE LOOP DETECTED!\nloop: y -> b -> y"}},
      {"syntax.blif",
       syntax_error_blif,
       {"alert: syntax error, unexpected TOKEN_inputs, expecting TOKEN_latch or TOKEN_names or "
        "TOKEN_end" + at("syntax.blif", 3),
        parse_error}},
      {"overlap.blif",
       overlap_blif,
       {"alert: PARSING ERROR: sets of inputs and outputs are not exclusive !\n --> Found Signal: "
        "\"a\"" + at("overlap.blif", 3),
        parse_error}},
  };
  const std::string good = write("good.blif", za_blif);
  // A good circuit is loaded and an output picked before each failing load, so expect_no_circuit
  // shows that the failure cleared a filled window and not merely an empty one.
  for (const failed_load& c : cases) {
    load(good);
    shell_.pick_output(0);
    boxes_.clear();
    const std::string path = c.blif ? write(c.name, c.blif) : (dir_ / c.name).string();
    load(path);
    EXPECT_EQ(boxes_, c.boxes) << c.name;
    expect_no_circuit();
    // The report name already follows the file that failed, although no circuit came of it.
    EXPECT_EQ(shell_.rst_name(), path + ".rst") << c.name;
    // A file that could not be read gets no trace file.
    EXPECT_EQ(fs::exists(path + ".log"), c.blif != nullptr) << c.name;
  }
}

// Cancelling is not neutral: the circuit loaded before is dropped. Only the names derived from its
// path stay.
TEST_F(ShellTest, CancellingEmptiesTheWindowButKeepsTheFileNames) {
  const std::string path = write("c.blif", za_blif);
  load(path);
  shell_.pick_output(0);
  cancel();
  EXPECT_EQ(boxes_, std::vector<std::string>{"message: file not selected!"});
  expect_no_circuit();
  EXPECT_EQ(shell_.rst_name(), path + ".rst");
}

// Position 1 is valid in both circuits, so a selection carried over would go unnoticed by a range
// check. The second load must reset it to -1, and a check pressed before a new pick shows no box
// and writes no report.
TEST_F(ShellTest, SecondLoadReplacesOutputsAndNeedsANewPick) {
  load(write("first.blif", constants_blif));
  shell_.pick_output(1);
  load(write("second.blif", za_blif));
  const window_model& w = shell_.window();
  EXPECT_EQ(w.choice_items, (std::vector<std::string>{"a", "z"}));
  EXPECT_EQ(shell_.output_list(), (std::list<std::string>{"a", "z"}));
  EXPECT_EQ(w.choice_value, -1);
  EXPECT_FALSE(w.check_buttons_visible);  // until an output of the new circuit is picked
  shell_.press_check(check_kind::always_true);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(fs::exists(dir_ / "second.blif.rst"));
}

TEST_F(ShellTest, EveryButtonWordsItsVerdict) {
  const std::string path = write("c.blif", constants_blif);
  const std::string rst = path + ".rst";
  load(path);
  ASSERT_EQ(shell_.window().choice_items, (std::vector<std::string>{"one", "zero"}));
  struct expected {
    check_kind kind;
    std::string one;   // verdict text for output "one" (constant 1)
    std::string zero;  // and for "zero" (constant 0)
  };
  // The report is named where a run can serve as evidence: when an "always" property fails or an
  // "exists" property holds. The other verdicts end without this suffix.
  const std::string results = " \n\nresults in " + rst;
  // The backward check has its own wording only when it succeeds ("by backtract"); its failure
  // reads like the forward one. The strings are compared exactly, spelling included.
  const std::vector<expected> cases = {
      {check_kind::always_true, " always true: \n\n PROPERTY VERIFIED!",
       " always true: FALSE PROPERTY!" + results},
      {check_kind::always_false, " always false: FALSE PROPERTY!" + results,
       " always false: \n\n PROPERTY VERIFIED!"},
      {check_kind::backward_always_false, " always false: FALSE PROPERTY!" + results,
       " always false by backtract: \n\n PROPERTY VERIFIED!"},
      {check_kind::exists_true, " exists as true: \n\n PROPERTY VERIFIED!" + results,
       " exists as true: FALSE PROPERTY!"},
      {check_kind::exists_false, " exists as false: FALSE PROPERTY!",
       " exists as false: \n\n PROPERTY VERIFIED!" + results},
      {check_kind::exh_exists_true, " exists as true: \n\n PROPERTY VERIFIED!" + results,
       " exists as true: FALSE PROPERTY!"},
      {check_kind::exh_exists_false, " exists as false: FALSE PROPERTY!",
       " exists as false: \n\n PROPERTY VERIFIED!" + results},
  };
  for (int k = 0; k < 2; ++k) {
    shell_.pick_output(k);
    for (const expected& c : cases) {
      boxes_.clear();
      drawn_.clear();
      // Removing the old report means that the header read below was written by this check. It
      // must be there even when the box does not name the file.
      fs::remove(rst);
      shell_.press_check(c.kind);
      const std::string name = k == 0 ? "one" : "zero";
      // For k = 0 and always_true this gives "message: output one always true: \n\n PROPERTY
      // VERIFIED!", the only box of that check.
      EXPECT_EQ(boxes_, std::vector<std::string>{"message: output " + name + (k == 0 ? c.one : c.zero)})
          << check_option_name(c.kind);
      std::ifstream report(rst);
      std::string header;
      std::getline(report, header);
      EXPECT_NE(header, "") << check_option_name(c.kind) << ": no report in " << rst;
      // The progress box is drawn before the check and hidden after it.
      ASSERT_EQ(drawn_.size(), 1u);
      EXPECT_TRUE(drawn_[0].computing_visible);
      EXPECT_FALSE(shell_.window().computing_visible);
    }
  }
  // The checks leave the selection and the list of outputs as they were.
  EXPECT_EQ(shell_.window().choice_value, 1);
  EXPECT_EQ(shell_.output_list(), (std::list<std::string>{"one", "zero"}));
}

// The texts of all boxes are collected for each registered engine and compared with the first
// engine's list, so a difference in a verdict, its wording or its order shows up. The last two
// circuits add latch inputs without a table, where an engine must use one free value per step for
// all readers.
TEST_F(ShellTest, EveryEngineWordsTheSameVerdicts) {
  const std::string paths[] = {write("c.blif", constants_blif), write("z.blif", za_blif),
                               write("s.blif", shared_latch_input_blif),
                               write("r.blif", read_latch_input_blif)};
  const std::vector<engine_entry>& engines = engine_registry();
  std::vector<std::vector<std::string>> by_engine(engines.size());
  for (std::size_t e = 0; e < engines.size(); ++e) {
    // The engine is chosen before the loads, and the circuits are loaded anew for it, so no state
    // computed by the previous engine is compared.
    shell_.use_engine(engines[e]);
    for (const std::string& path : paths) {
      load(path);
      for (int k = 0; k < static_cast<int>(shell_.output_list().size()); ++k) {
        shell_.pick_output(k);
        for (const check_facts& facts : all_check_facts) {
    const check_kind kind = facts.kind;
          boxes_.clear();
          shell_.press_check(kind);
          by_engine[e].insert(by_engine[e].end(), boxes_.begin(), boxes_.end());
        }
      }
    }
  }
  for (std::size_t e = 1; e < engines.size(); ++e)
    EXPECT_EQ(by_engine[e], by_engine[0]) << engines[e].name;
  // The circuits have 2 + 2 + 1 + 2 = 7 outputs, and seven checks on each give 49 boxes. The
  // output differ occurs in two of the circuits, hence the two matches expected below.
  EXPECT_EQ(by_engine[0].size(), 49u);
  // The same value in every step: the latches never differ.
  EXPECT_EQ(std::count(by_engine[0].begin(), by_engine[0].end(),
                       "message: output differ always false: \n\n PROPERTY VERIFIED!"),
            2);
}

// Both a and z fail to be always true, so the verdict alone would not reveal a wrong position. The
// name in the box and in the report header does.
TEST_F(ShellTest, ChecksReachTheChosenPosition) {
  const std::string path = write("c.blif", za_blif);
  load(path);
  shell_.pick_output(1);
  shell_.press_check(check_kind::always_true);
  EXPECT_EQ(last_box(),
            "message: output z always true: FALSE PROPERTY! \n\nresults in " + path + ".rst");
  std::ifstream report(path + ".rst");
  std::string header;
  std::getline(report, header);
  EXPECT_EQ(header, "CHECK PROPERTY: z IS ALWAYS TRUE");
}

TEST_F(ShellTest, UnwritableReportIsNotNamed) {
  const std::string path = write("c.blif", za_blif);
  load(path);
  // A directory of that name makes opening the report for writing fail. It is created after the
  // load and before the check that writes there.
  fs::create_directory(path + ".rst");  // the report cannot be written there
  shell_.pick_output(1);
  shell_.press_check(check_kind::always_true);
  ASSERT_EQ(boxes_.size(), 2u);
  // The alert comes before the verdict, and the verdict then leaves out the "results in" part,
  // which would point to a report that was not written.
  EXPECT_EQ(boxes_[0], "alert: cannot write the result file " + path + ".rst");
  EXPECT_EQ(boxes_[1], "message: output z always true: FALSE PROPERTY!");
}

// load_file takes the path directly and must leave the same window as a load through the selector.
// The second call shows that its failure also clears the circuit loaded before.
TEST_F(ShellTest, FileNamedAtStartLoadsWithoutTheSelector) {
  const std::string path = write("c.blif", za_blif);
  shell_.load_file(path);
  EXPECT_TRUE(selector_calls_.empty());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(shell_.window().file_text, path);
  EXPECT_EQ(shell_.window().choice_items, (std::vector<std::string>{"a", "z"}));
  shell_.load_file(path + ".missing");
  EXPECT_EQ(last_box(), "message: file not found!\n" + path + ".missing: No such file or directory");
  expect_no_circuit();
}

TEST_F(ShellTest, OneCheckAtATime) {
  const std::string path = write("c.blif", za_blif);
  std::vector<std::string> nested;
  shell_seam s = seam();
  // The callback needs the shell, but the shell is built from the callbacks, so the pointer is set
  // after construction. That is early enough, since run_check is first called by press_check.
  quorvane_shell* self = nullptr;
  s.run_check = [&](const std::function<void()>& work) {
    const std::size_t before = boxes_.size();
    self->press_check(check_kind::exists_true);  // other widgets during the check
    self->pick_output(0);
    self->load();
    // Records how many boxes the nested calls raised and which output is selected. "0 1" means no
    // box, and position 1 still chosen although pick_output(0) was called.
    nested.push_back(std::to_string(boxes_.size() - before) + " " +
                     std::to_string(self->window().choice_value));
    // The shell hands over the check as work, so run_check has to call it or the check does not
    // run.
    work();
  };
  quorvane_shell shell(s);
  self = &shell;
  answers_.push_back(path);
  shell.start();
  shell.load();
  shell.pick_output(1);
  shell.press_check(check_kind::always_true);
  // The presses during the check did nothing; only the running check's verdict came.
  EXPECT_EQ(nested, std::vector<std::string>{"0 1"});
  // The one call is the load before the check; the nested load did not reach the selector, whose
  // answer queue was already empty.
  EXPECT_EQ(selector_calls_.size(), 1u);
  EXPECT_EQ(boxes_, std::vector<std::string>{
                        "message: output z always true: FALSE PROPERTY! \n\nresults in " + path + ".rst"});
  EXPECT_FALSE(shell.checking());
}

// The stop is requested before work runs, so the result does not depend on how fast the check is.
// request_stop ends it without any box, unlike press_stop, which brings a verdict of unknown.
TEST_F(ShellTest, StopRequestEndsTheCheckWithoutAVerdict) {
  const std::string path = write("c.blif", constants_blif);
  shell_seam s = seam();
  quorvane_shell* self = nullptr;
  std::vector<std::string> progress;
  s.run_check = [&](const std::function<void()>& work) {
    self->show_progress();
    progress.push_back(self->window().computing_text);
    self->request_stop();
    work();
  };
  quorvane_shell shell(s);
  self = &shell;
  answers_.push_back(path);
  shell.start();
  shell.load();
  shell.pick_output(1);
  shell.press_check(check_kind::always_true);
  EXPECT_TRUE(boxes_.empty()) << last_box();
  EXPECT_EQ(progress, std::vector<std::string>{"checking ... 0 s"});
  EXPECT_FALSE(shell.window().computing_visible);
  std::ifstream report(path + ".rst");
  // The loop leaves the final line of the report in last, which is where the interruption is
  // noted.
  std::string line, last;
  while (std::getline(report, line)) last = line;
  EXPECT_EQ(last, "INTERRUPTED");
}

// The check returns before the progress box is drawn, not only before the verdict.
TEST_F(ShellTest, ACheckWithoutSelectionDoesNothing) {
  load(write("c.blif", za_blif));
  shell_.press_check(check_kind::exists_true);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(drawn_.empty());
}

// A directory can be chosen or typed like a file. It gets the same box as an absent file, but with
// the system's own reason at the end.
TEST_F(ShellTest, DirectoryIsNotACircuit) {
  load(dir_.string());
  EXPECT_EQ(boxes_,
            std::vector<std::string>{"message: file not found!\n" + dir_.string() + ": Is a directory"});
  expect_no_circuit();
}

// The values of a value change dump per clock, "name values" (0, 1, x), each
// sampled just before the clock's rising edge at 10k+5.
std::map<std::string, std::string> dump_rows(const std::string& path, std::size_t clocks) {
  // Reads only what the comparison needs: the $var declarations, the time marks and the one-bit
  // changes. Other lines are passed over.
  std::ifstream in(path);
  std::map<std::string, std::string> names;  // identifier -> name
  std::map<std::string, std::vector<std::pair<long, char>>> changes;
  std::string line;
  // Changes listed before the first time mark count as time 0.
  long time = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    // A declaration reads "$var type width identifier name"; the changes later use only the
    // identifier, so the name is kept under it.
    if (first == "$var") {
      std::string type, width, id, name;
      words >> type >> width >> id >> name;
      names[id] = name;
    } else if (!first.empty() && first[0] == '#') {
      // A time mark such as "#15" sets the time for the changes that follow it.
      time = std::stol(first.substr(1));
    } else if (!first.empty() && (first[0] == '0' || first[0] == '1' || first[0] == 'x')) {
      // A change is the value with the identifier directly behind it: "1!" gives value 1 for
      // identifier "!".
      changes[first.substr(1)].push_back({time, first[0]});
    }
  }
  std::map<std::string, std::string> rows;
  for (const auto& [id, name] : names) {
    if (name == "clock") continue;
    std::string values;
    for (std::size_t k = 0; k < clocks; ++k) {
      // Stays "?" if the signal has no value by the sample time, and then cannot equal a row made
      // of 0, 1 and x.
      char value = '?';
      // The last change at or before 10k+4 wins. For k = 1 the limit is 14, so a change at 10
      // counts and one at 15 is first seen for k = 2. This relies on the dump being in time order.
      for (const auto& [at, v] : changes[id])
        if (at <= static_cast<long>(10 * k + 4)) value = v;
      values += value;
    }
    rows[name] = values;
  }
  return rows;
}

// The witness is taken by two routes, as the model given to the waveform window and as the saved
// dump read back by dump_rows, and both must hold the same values in each clock.
TEST_F(ShellTest, EveryEngineShowsItsWitnessAsTheDumpDoes) {
  const std::string path = write("counter.blif", counter_blif);
  for (const std::string& engine : window_engine_names()) {
    shell_.use_engine(engine_named(engine));
    load(path);
    shell_.pick_output(0);
    for (check_kind kind : {check_kind::always_false, check_kind::backward_always_false}) {
      waveforms_.clear();
      shell_.press_check(kind);
      const window_model& w = shell_.window();
      // An assertion that stops the test, because the steps below use the witness and would index
      // an empty list without one.
      ASSERT_TRUE(w.witness_visible) << engine << " " << check_option_name(kind);
      EXPECT_TRUE(w.report_visible);
      shell_.press_witness();
      ASSERT_EQ(waveforms_.size(), 1u);
      const waveform_model& model = waveforms_[0];
      // The shortest run counts three times; the explicit forward check's may be longer.
      EXPECT_GE(model.clocks, 4u) << engine;
      // The run ends at the clock that decides the property. Counting 00, 01, 10, 11 reaches three
      // = 1 in the fourth clock, so the last index is 3 in the shortest case.
      EXPECT_EQ(model.deciding_clock, model.clocks - 1);
      ASSERT_EQ(model.rows.size(), 4u);
      // The checked output is the first row and is marked, and its last value is the 1 that
      // refutes "always false".
      EXPECT_EQ(model.rows[0].name, "three");
      EXPECT_TRUE(model.rows[0].checked);
      EXPECT_EQ(model.rows[0].values.back(), 1);

      const std::string vcd = (dir_ / (engine + ".vcd")).string();
      save_answer_ = vcd;
      // Cleared because both check kinds save in turn and the comparison expects one suggestion.
      // The suggested name joins the circuit file, the output and the option name of the check, in
      // the circuit's own directory.
      save_suggestions_.clear();
      shell_.press_save_vcd();
      EXPECT_EQ(save_suggestions_,
                std::vector<std::string>{"save witness as VCD: " +
                                         (dir_ / ("counter.blif.three." +
                                                  std::string(check_option_name(kind)) + ".vcd"))
                                             .string()});
      const std::map<std::string, std::string> rows = dump_rows(vcd, model.clocks);
      // Equal sizes, together with the lookup by name below, rule out a signal that is in only one
      // of the two.
      ASSERT_EQ(rows.size(), model.rows.size()) << engine;
      for (const waveform_row& row : model.rows) {
        std::string values;
        // Turns the numeric values of the row into one string, so that it can be compared with the
        // characters sampled from the dump.
        for (std::int8_t v : row.values) values += waveform_value_text(v);
        EXPECT_EQ(rows.at(row.name), values) << engine << " " << row.name;
      }
    }
    shell_.press_open_report();
    EXPECT_EQ(reports_shown_.back(), path + ".rst");
    // The next check's witness replaces it: three is 0 in the initial state.
    shell_.press_check(check_kind::exists_false);
    shell_.pick_output(0);  // the same output again keeps it
    waveforms_.clear();
    shell_.press_witness();
    // One clock is enough here, which also tells this witness from the earlier ones of at least
    // four clocks.
    ASSERT_EQ(waveforms_.size(), 1u);
    EXPECT_EQ(waveforms_[0].clocks, 1u) << engine;
    // Another load clears it.
    load(path);
    EXPECT_FALSE(shell_.window().witness_visible);
    EXPECT_FALSE(shell_.window().report_visible);
    waveforms_.clear();
    // With the witness cleared, the button's action must open nothing, even if it is called while
    // hidden.
    shell_.press_witness();
    EXPECT_TRUE(waveforms_.empty());
  }
}

// The parent folder does not exist, so the dump cannot be created. The alert names the full path
// and the system's reason.
TEST_F(ShellTest, AnUnwritableDumpIsNamedInAnAlert) {
  load(write("counter.blif", counter_blif));
  shell_.pick_output(0);
  shell_.press_check(check_kind::always_false);
  boxes_.clear();
  save_answer_ = (dir_ / "no such folder" / "w.vcd").string();
  shell_.press_save_vcd();
  EXPECT_EQ(boxes_, std::vector<std::string>{"alert: cannot write the witness file " +
                                             *save_answer_ + ": No such file or directory"});
  save_answer_.reset();  // cancelled: nothing written, nothing said
  boxes_.clear();
  shell_.press_save_vcd();
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(ShellTest, VerdictBoxesTellHoldsFailsAndUnknownApart) {
  shell_seam s = seam();
  // With this callback set, verdicts come here with their kind and no longer as plain messages.
  s.show_verdict = [this](const std::string& text, verdict_kind verdict) {
    boxes_.push_back("verdict: " + text);
    verdicts_.push_back(verdict);
  };
  // Captured by reference, so changing it between checks decides whether run_check presses Stop.
  bool stop = false;
  quorvane_shell* self = nullptr;
  s.run_check = [&](const std::function<void()>& work) {
    if (stop) self->press_stop();  // the Stop button: a verdict box, and the window stays
    work();
  };
  quorvane_shell shell(s);
  self = &shell;
  shell.start();
  const std::string path = write("c.blif", constants_blif);
  shell.load_file(path);
  shell.pick_output(0);  // one: constant 1
  shell.press_check(check_kind::always_true);
  shell.press_check(check_kind::always_false);
  stop = true;
  shell.press_check(check_kind::always_true);
  // The third check repeats the first, which held, but is stopped. It must be reported as unknown
  // and not reuse the earlier answer.
  EXPECT_EQ(verdicts_,
            (std::vector<verdict_kind>{verdict_kind::holds, verdict_kind::fails, verdict_kind::unknown}));
  EXPECT_EQ(boxes_.back(),
            "verdict: output one always true: UNKNOWN, stopped by an interruption");
  std::ifstream report(path + ".rst");
  std::string line, last;
  while (std::getline(report, line)) last = line;
  EXPECT_EQ(last, "INTERRUPTED");
  // Stopping ends the check only; the circuit stays loaded, so the next check needs no new load or
  // pick.
  EXPECT_NE(shell.current_automaton(), nullptr);
  // The next check runs again in full.
  stop = false;
  shell.press_check(check_kind::always_true);
  EXPECT_EQ(verdicts_.back(), verdict_kind::holds);
}

TEST_F(ShellTest, SettingsChooseTheEngineAndBoundTheCheck) {
  const std::string path = write("c.blif", constants_blif);
  load(path);
  shell_.pick_output(0);
  window_settings settings;
  settings.engine = "sat";
  // The engine is taken over although this limit cannot be read. The check is then refused with an
  // alert, before the progress box is drawn or a report file is created.
  settings.time_limit = "soon";
  shell_.use_settings(settings);
  EXPECT_EQ(shell_.settings().engine, "sat");
  boxes_.clear();
  shell_.press_check(check_kind::always_true);
  EXPECT_EQ(boxes_, std::vector<std::string>{"alert: time limit: \"soon\" is not a number of seconds"});
  EXPECT_TRUE(drawn_.empty());
  EXPECT_FALSE(fs::exists(path + ".rst"));

  // Readable limits, wide enough for a circuit with one latch, must not change the verdict.
  settings.time_limit = "30";
  settings.memory_limit = "64G";
  settings.report_limit = "1M";
  shell_.use_settings(settings);
  boxes_.clear();
  shell_.press_check(check_kind::always_true);
  EXPECT_EQ(boxes_, std::vector<std::string>{"message: output one always true: \n\n PROPERTY VERIFIED!"});
  // The Stop button and the elapsed time belong to the running check: they are in the copy drawn
  // before it and hidden once it is over.
  ASSERT_EQ(drawn_.size(), 1u);
  EXPECT_TRUE(drawn_[0].stop_visible);
  EXPECT_EQ(drawn_[0].computing_text, "checking ... 0 s");
  EXPECT_FALSE(shell_.window().stop_visible);
  EXPECT_FALSE(shell_.window().computing_visible);

  // An engine the registry does not know keeps the one in use.
  settings.engine = "quantum";
  shell_.use_settings(settings);
  // Asking for "quantum" leaves "sat" in place, and the time limit passed along with it is still
  // "30".
  EXPECT_EQ(shell_.settings().engine, "sat");
  EXPECT_EQ(shell_.settings().time_limit, "30");
}

}  // namespace
