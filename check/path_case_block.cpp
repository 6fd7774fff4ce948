#include "check/path_case_block.h"

#include <vector>

#include "report/report_texts.h"

void write_case_block(result_report& report, long number, const path_ptr& last,
                      path_case_texts& texts) {
  std::ostream& file = report.stream();
  file << "PATH: " << number;
  report.end_line();
  if (last && last->before) {
    bddpp_manager* m = last->state.owner();
    // The steps before the last one are shared with other paths: their lines
    // are kept. The last step is new to this block.
    std::vector<const path_ptr*> earlier;
    for (const path_ptr* s = &last->before; (*s)->before; s = &(*s)->before) earlier.push_back(s);
    for (auto s = earlier.rbegin(); s != earlier.rend(); ++s) {
      file << texts.steps.line(m, **s);
      report.end_line();
    }
    texts.last_line.clear();
    append_transition_line(m, *last, texts.last_line);
    file << texts.last_line;
    report.end_line();
  }
  report.end_line();
  file << report_text::rule_line;
  report.end_line();
}
