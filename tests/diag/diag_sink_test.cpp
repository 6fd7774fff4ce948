/*
 * Drives a diag_sink through each kind of message and compares what reaches its stream and its
 * alert hook with the expected text. The table-driven test builds a new recorder for each row,
 * sends one message and reads both records back. The fatal tests cover the two ways out: a hook
 * that throws, and the end of the process.
 */
#include "diag/diag_sink.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct recording_sink {
  std::ostringstream stream;
  std::vector<std::string> alerts;
  diag_sink sink;

  // The sink holds the address of stream and a lambda over this, so the object must stay where it
  // was built.
  explicit recording_sink(bool quiet, bool traces = false) {
    sink.stream = &stream;
    sink.quiet = quiet;
    sink.traces = traces;
    sink.on_alert = [this](const std::string& text) { alerts.push_back(text); };
  }
};

// What each kind writes on the stream and hands to the alert hook, loud and quiet;
// traces only when asked for.
TEST(DiagSink, EachKindReachesItsPlaces) {
  struct row {
    void (*send)(const diag_sink&);
    bool quiet;
    std::string stream;
    std::vector<std::string> alerts;
    // Last and defaulted, so rows that leave it out run with traces off.
    bool traces = false;
  };
  // Quiet drops notes, and traces even when they are on; errors and alerts still reach the stream.
  const row rows[] = {
      {[](const diag_sink& d) { d.error("bad call ", 3, " !"); }, false, "bad call 3 !\n", {}},
      {[](const diag_sink& d) { d.error("bad call"); }, true, "bad call\n", {}},
      {[](const diag_sink& d) { d.alert("in file\nsecond"); }, false, "in file\nsecond\n",
       {"in file\nsecond"}},
      {[](const diag_sink& d) { d.alert("in file"); }, true, "in file\n", {"in file"}},
      {[](const diag_sink& d) { d.note("parsing terminated ..."); }, false,
       "parsing terminated ...\n", {}},
      {[](const diag_sink& d) { d.note("parsing terminated ..."); }, true, "", {}},
      {[](const diag_sink& d) { d.trace("---> ", 2, ": "); }, false, "", {}},
      {[](const diag_sink& d) { d.trace("---> ", 2, ": "); }, false, "---> 2: \n", {}, true},
      {[](const diag_sink& d) { d.trace("---> ", 2, ": "); }, true, "", {}, true},
  };
  for (const row& r : rows) {
    recording_sink rec(r.quiet, r.traces);
    r.send(rec.sink);
    EXPECT_EQ(rec.stream.str(), r.stream);
    EXPECT_EQ(rec.alerts, r.alerts);
  }
}

// The exit kept for caller errors writes its text first; a hook may take over
// (here by throwing) before the process would end.
TEST(DiagSink, FatalWritesThenHandsOverToItsHook) {
  // Quiet is on here to show that it does not silence fatal.
  recording_sink rec(true);
  rec.sink.on_fatal = [](const std::string& text) { throw std::runtime_error(text); };
  try {
    rec.sink.fatal("ERROR in Bdd_then(): ", "calling with a tautologic function!");
    FAIL() << "fatal returned";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "ERROR in Bdd_then(): calling with a tautologic function!");
  }
  EXPECT_EQ(rec.stream.str(), "ERROR in Bdd_then(): calling with a tautologic function!\n");
}

// EXPECT_EXIT runs each call in a child process, so the test run survives, and matches the text
// against the child's stderr.
TEST(DiagSink, FatalEndsTheProcessWithItsStatus) {
  EXPECT_EXIT(default_diag_sink().fatal("gone"), ::testing::ExitedWithCode(1), "gone");
  EXPECT_EXIT(default_diag_sink().fatal_status(2, "scanner"), ::testing::ExitedWithCode(2),
              "scanner");
}

}  // namespace
