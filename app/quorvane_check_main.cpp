// Entry point of quorvane-check, the batch front end: the window's load and
// checks without a window.
#include <atomic>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_run.h"
#include "app/version.h"

namespace {

// Set by SIGINT and SIGTERM: the running check ends, its report closes with
// INTERRUPTED, and the run ends with 128 + the signal's number.
std::atomic<bool> stop_requested{false};
volatile std::sig_atomic_t caught_signal = 0;

extern "C" void on_stop_signal(int signal_number) {
  caught_signal = signal_number;
  stop_requested.store(true);
}

// The handler runs once: a second signal finds the default action and ends the
// program at once, in case a check does not reach its next stop point soon.
void catch_stop_signals() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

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
  static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set in a signal handler");
  catch_stop_signals();
  batch_options options = parsed.options;
  options.stop = &stop_requested;
  const int status = run_batch(options, std::cout, std::cerr);
  return caught_signal != 0 ? 128 + caught_signal : status;
}
