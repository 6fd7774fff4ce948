/*
 * Builds the text of a result file on a stream over the report's buffer: the header on
 * construction, then cases and closing lines as the check calls for them. Line ends go through
 * end_line, which marks the text as whole for a seal and flushes it when enough time has passed. A
 * write failure stays in the stream and the buffer until finish and error report it.
 */
#include "report/result_report.h"

#include <time.h>

#include <cctype>

#include "report/report_texts.h"

namespace {

constexpr long long flush_interval_ms = 100;

// A monotonic clock read once per line: the coarse one (a few milliseconds of
// resolution) costs a memory read where the precise one may cost a system call.
long long coarse_milliseconds() {
  timespec t{};
#ifdef CLOCK_MONOTONIC_COARSE
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
#else
  clock_gettime(CLOCK_MONOTONIC, &t);
#endif
  // For example, 2 s and 345678901 ns give 2345.
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

result_report::result_report(const std::string& path_, const std::string& output_name,
                             const char* property_text, std::uint64_t limit)
    : path(path_), file(&buffer), last_flush_ms(coarse_milliseconds()), limit_(limit) {
  buffer.open(path);
  file << "CHECK PROPERTY: " << output_name << property_text;
  end_line();
  end_line();
  file.flush();  // the header shows at once, however long the check runs
}

void result_report::end_line() {
  file << '\n';
  // The mark comes after the line end, so a seal finds no half line below it.
  buffer.mark_line_end();
  const long long now = coarse_milliseconds();
  if (now - last_flush_ms < flush_interval_ms) return;
  last_flush_ms = now;
  file.flush();
}

// The one end_line comes after the rule line, so a block still in the buffer is sealed whole or
// left out.
void result_report::case_block(long number, const std::string& earlier_lines,
                               const std::string& last_line) {
  file << "PATH: " << number << '\n'
       << earlier_lines << last_line << "\n\n"
       << report_text::rule_line;
  end_line();
}

void result_report::summary(long seconds, const std::string& states, long cases, bool good_cases) {
  file << "EXPLORATION TERMINATED IN " << seconds << " SECONDS,"
       << " COVERING " << states << " REAL STATES:";
  end_line();
  file << "   ==> FINDING " << cases << (good_cases ? " GOOD CASES... " : " BAD CASES... ");
  end_line();
}

void result_report::stop_line(stop_reason reason, const std::string& detail) {
  if (reason == stop_reason::none) return;
  if (reason == stop_reason::interrupted) {
    file << "INTERRUPTED";
  } else {
    std::string upper = stop_text(reason, detail);
    // toupper is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    file << "STOPPED BY THE " << upper;
  }
  end_line();
}

bool result_report::finish() {
  file.flush();
  // The close comes first in the condition, so the descriptor is released even when the stream has
  // already failed.
  const bool ok = buffer.close() && file.good();
  return ok;
}

std::string result_report::error() const {
  // The system's reason goes before the general text, which covers a stream that failed without
  // one.
  if (!buffer.error().empty()) return buffer.error();
  return file.good() ? std::string() : std::string("write failed");
}

long exploration_clock::milliseconds() const {
  auto elapsed = std::chrono::steady_clock::now() - start;
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

double exploration_clock::seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
