// Internal: when a check ends before it has explored everything (its deadline,
// a stop request, its case limit), and what its report and stats then say.
#pragma once

#include <string>

#include "check/checks.h"
#include "check/result_report.h"

class run_bounds {
 public:
  explicit run_bounds(const check_params& params) : params_(params) {}

  // Polled between states: true once the check must end.
  bool stop() {
    if (stopped_) return true;
    const run_control& control = params_.control;
    if (control.stop != nullptr && control.stop->load(std::memory_order_relaxed)) {
      end_by("interrupted");
    } else if (control.should_stop()) {
      end_by("time limit");
    }
    return stopped_;
  }

  // Polled after each case block, `cases` counting the blocks written so far.
  bool stop_after_case(long cases) {
    if (!stopped_ && params_.max_cases > 0 && cases >= params_.max_cases) end_by("case limit");
    return stop();
  }

  bool stopped() const { return stopped_; }

  // Ends the report: the closing lines that `summary` writes, after the line of
  // a limit, or only INTERRUPTED. A check stopped before `decided` has no verdict.
  template <class Summary>
  void close(result_report& report, check_stats& stats, bool decided, Summary&& summary) {
    stats.stopped_by = stopped_by_;
    stats.unknown = stopped_ && !decided;
    report.stop_line(stopped_by_);
    if (stopped_by_ != "interrupted") summary();
  }

 private:
  void end_by(const char* why) {
    stopped_ = true;
    stopped_by_ = why;
  }

  const check_params& params_;
  bool stopped_ = false;
  std::string stopped_by_;
};
