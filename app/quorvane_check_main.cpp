// Entry point of quorvane-check, the batch front end: the window's load and
// checks without a window.
#include <iostream>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_run.h"
#include "app/version.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  const batch_parse_result parsed = parse_batch_options(args);
  switch (parsed.request) {
    case batch_request::help:
      std::cout << batch_help_text();
      return batch_all_hold;
    case batch_request::version:
      std::cout << "quorvane-check " << quorvane_version << '\n';
      return batch_all_hold;
    case batch_request::usage_error:
      std::cerr << "quorvane-check: " << parsed.error << "\n"
                << "usage: quorvane-check [options] FILE.blif (see quorvane-check --help)\n";
      return batch_error;
    case batch_request::run:
      break;
  }
  return run_batch(parsed.options, std::cout, std::cerr);
}
