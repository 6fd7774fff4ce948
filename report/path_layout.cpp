/*
 * Ends a path layout report with its stop line and, where one is due, the summary.
 */
#include "report/path_layout.h"

void close_path_layout(result_report& report, const check_result& result, long seconds,
                       bool good_cases, bool summary_without_verdict) {
  report.stop_line(result.stopped_by, result.stop_detail);
  if (result.stopped_by == stop_reason::interrupted) return;
  // An interrupted run has returned already, whatever the flag.
  if (result.verdict == verdict_kind::unknown && !summary_without_verdict) return;
  report.summary(seconds, result.states.empty() ? std::string("0") : result.states, result.cases,
                 good_cases);
}
