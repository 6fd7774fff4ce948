// A case block of the path layout from an exploration path, for the checks that
// keep their paths as chains of steps.
#pragma once

#include <string>

#include "check/fsm_context.h"
#include "report/result_report.h"

// The lines of the steps that case blocks share, rendered once for the whole check.
struct path_case_texts {
  path_text_memo steps;
  std::string last_line;  // scratch for the line of the last transition
};

// "PATH: <number>", the path ending at `last` with its states hidden, an empty line and the
// rule line.
void write_case_block(result_report& report, long number, const path_ptr& last,
                      path_case_texts& texts);
