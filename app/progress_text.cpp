/*
 * Builds the text of the progress box from up to three lines: the elapsed time, the counts of the
 * running engine, and a hint to switch engines. The counts line is left out while the counts it
 * draws on are all zero.
 */
#include "app/progress_text.h"

namespace {

// Seconds of a check state by state before the hint that another engine may be faster.
constexpr long hint_after_seconds = 10;

}  // namespace

std::string progress_text(const std::string& engine, bool backward, const progress_counts& c,
                          long seconds, bool other_engine_can) {
  std::string text = "checking ... " + std::to_string(seconds) + " s";
  std::string counts;
  if (engine == "explicit") {
    if (backward && c.passes > 0) counts = std::to_string(c.passes) + " passes";
    if (!backward && (c.states > 0 || c.cases > 0 || c.queue > 0))
      counts = std::to_string(c.states) + " states, " + std::to_string(c.cases) + " cases, queue " +
               std::to_string(c.queue);
  } else {
    if (c.nodes > 0) counts = std::to_string(c.nodes) + " nodes";
    // 1200 nodes and frame 7 read "1200 nodes, frame 7"; without nodes it is just "frame 7".
    if (c.frame > 0) counts += (counts.empty() ? "" : ", ") + std::string("frame ") + std::to_string(c.frame);
  }
  if (!counts.empty()) text += "\n" + counts;
  if (engine == "explicit" && other_engine_can && seconds >= hint_after_seconds)
    text += "\nslow? engine auto answers with one shortest witness";
  return text;
}
