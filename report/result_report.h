// The result file of a check: a header, case blocks and closing lines. The
// file is flushed when about 100 ms have passed since the last flush and at
// the end, so that it fills while the check runs without a system call per
// line. A file that cannot be opened or written
// swallows the text; `finish()` then says so and `error()` tells why.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "automaton/property.h"
#include "report/report_file.h"

class result_report {
 public:
  // Opens `path` for writing, discarding what it held, and writes the header
  // "CHECK PROPERTY: <output><property_text>" and an empty line.
  // `limit`, when not 0, is the size in bytes at which the report counts as full.
  result_report(const std::string& path, const std::string& output_name,
                const char* property_text, std::uint64_t limit = 0);

  result_report(const result_report&) = delete;
  result_report& operator=(const result_report&) = delete;

  std::ostream& stream() { return file; }
  void end_line();
  // "PATH: <number>", the text of the transitions before the last one, each line with its
  // line end (cases found in one state share it), the line of the last transition, an empty
  // line and the rule line.
  void case_block(long number, const std::string& earlier_lines, const std::string& last_line);
  // The two closing lines of the path layout; `states` in decimal.
  void summary(long seconds, const std::string& states, long cases, bool good_cases);
  // The line that tells why a check ended early, written instead of its closing
  // lines ("INTERRUPTED") or before them ("STOPPED BY THE TIME LIMIT": any other
  // reason in capitals); nothing for stop_reason::none.
  void stop_line(stop_reason reason, const std::string& detail = {});
  // True once the report has reached its size limit: the check writing it stops at its
  // next poll, so a report ends at most one case block and its closing lines past it.
  bool full() const { return limit_ != 0 && buffer.size() >= limit_; }
  std::uint64_t size() const { return buffer.size(); }
  // True when the whole report reached the file.
  bool finish();
  // The system's reason when finish() is false.
  std::string error() const;

 private:
  std::string path;
  report_file_buffer buffer;
  std::ostream file;
  long long last_flush_ms;
  std::uint64_t limit_;  // coarse_milliseconds() at the last flush
};

// Wall time of an exploration, read in milliseconds.
class exploration_clock {
 public:
  exploration_clock() : start(std::chrono::steady_clock::now()) {}
  long milliseconds() const;
  // Whole seconds, truncated, as the summary line shows them.
  long whole_seconds() const { return milliseconds() / 1000; }
  double seconds() const;

 private:
  std::chrono::steady_clock::time_point start;
};
