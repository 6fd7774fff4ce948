/*
 * Writes the lines special to the backward layout: one per pass, then the ending, whose sentence
 * depends on the verdict.
 */
#include "report/backward_layout.h"

#include "report/report_texts.h"

void write_pass_line(result_report& report, long pass, const std::string& set_text) {
  report.stream() << "PASS " << pass << ": Property= " << set_text;
  report.end_line();
}

void close_backward_layout(result_report& report, const check_result& result) {
  report.stop_line(result.stopped_by, result.stop_detail);
  // A limit alone does not suppress the sentence: a verdict already known still gets it.
  if (result.stopped_by == stop_reason::interrupted || result.verdict == verdict_kind::unknown)
    return;
  report.stream() << (result.verdict == verdict_kind::fails ? report_text::covered
                                                            : report_text::not_covered);
  report.end_line();
}
