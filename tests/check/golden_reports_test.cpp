// The reports and verdict lines of every check on the golden corpus are the
// ones recorded in golden/reports.tsv (`check_golden write` records them).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "golden_reports.h"

namespace {

// Reads pairs separated by white space. A file that cannot be opened gives an empty map, which the
// test rejects, and a repeated label keeps its last digest.
std::map<std::string, std::string> recorded_digests() {
  std::map<std::string, std::string> digests;
  std::ifstream in(std::string(QUORVANE_GOLDEN_DIR) + "/reports.tsv");
  std::string label, digest;
  while (in >> label >> digest) digests[label] = digest;
  return digests;
}

TEST(golden_reports, every_report_and_verdict_is_unchanged) {
  const std::map<std::string, std::string> recorded = recorded_digests();
  ASSERT_FALSE(recorded.empty()) << "no recorded digests";
  long compared = 0;
  for (const check_testing::golden_circuit& c : check_testing::golden_corpus(false)) {
    auto found = recorded.find(c.label);
    // The loop goes on after a failure, so one run lists all the circuits that lack a digest.
    if (found == recorded.end()) {
      ADD_FAILURE() << c.label << ": no recorded digest";
      continue;
    }
    std::string transcript = check_testing::golden_transcript(c, ::testing::TempDir());
    EXPECT_EQ(check_testing::golden_digest(transcript), found->second)
        << c.label << ": reports differ from the recorded ones (check_golden show " << c.label
        << " prints them)";
    ++compared;
  }
  // Catches the opposite case, a recorded label that the corpus no longer has: it is never looked
  // up, so compared falls short of the size of the map.
  EXPECT_EQ(compared, static_cast<long>(recorded.size()));
}

// The path number 12 and the state count 3 must survive, and a text without the marker must come
// back unchanged.
TEST(golden_reports, masking_hides_only_the_elapsed_seconds) {
  EXPECT_EQ(check_testing::mask_elapsed_seconds(
                "PATH: 12\nEXPLORATION TERMINATED IN 107 SECONDS, COVERING 3 REAL STATES:\n"),
            "PATH: 12\nEXPLORATION TERMINATED IN # SECONDS, COVERING 3 REAL STATES:\n");
  EXPECT_EQ(check_testing::mask_elapsed_seconds("PASS 2: Property= 0\n"), "PASS 2: Property= 0\n");
}

}  // namespace
