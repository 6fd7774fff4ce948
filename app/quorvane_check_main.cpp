// Entry point of quorvane-check, the batch front end: the window's load and
// checks without a window.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_run.h"
#include "app/version.h"
#include "report/report_file.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>

namespace {

// SIGINT and SIGTERM are taken by one thread of their own: it asks the running
// check to stop (its report then closes with INTERRUPTED, no other check
// starts) and the run ends with 128 + the signal's number. A check inside one
// long step gets `stop_grace` to stop; after that, or on a second signal, the
// open reports are closed with INTERRUPTED here and the process ends at once.
constexpr std::chrono::milliseconds stop_grace{500};

std::atomic<bool> stop_requested{false};
std::atomic<int> caught_signal{0};
std::atomic<bool> watcher_started{false};

sigset_t stop_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

[[noreturn]] void end_now(int signal_number) {
  seal_open_reports();
  std::_Exit(128 + signal_number);
}

void watch_stop_signals() {
  watcher_started.store(true);
  const sigset_t set = stop_signals();
  int first = 0;
  while (first <= 0) first = sigwaitinfo(&set, nullptr);
  caught_signal.store(first);
  stop_requested.store(true);
  const auto give_up = std::chrono::steady_clock::now() + stop_grace;
  for (auto now = std::chrono::steady_clock::now(); now < give_up;
       now = std::chrono::steady_clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(give_up - now);
    const timespec wait{static_cast<time_t>(left.count() / 1'000'000'000),
                        static_cast<long>(left.count() % 1'000'000'000)};
    if (sigtimedwait(&set, nullptr, &wait) > 0) break;  // a second signal: no more waiting
  }
  end_now(first);
}

// Blocked in every thread (they inherit the mask), so that only the watcher takes them.
void catch_stop_signals() {
  const sigset_t set = stop_signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread(watch_stop_signals).detach();
  // The run forks worker processes. A fork while the new thread is still being set up
  // (which may allocate) can copy an allocator lock it holds into the child, where no
  // thread ever releases it: wait until the watcher runs its own code.
  while (!watcher_started.load()) std::this_thread::yield();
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
    case batch_request::list_engines:
      std::cout << engine_list_text();
      return batch_all_hold;
    case batch_request::usage_error:
      std::cerr << "quorvane-check: " << parsed.error << "\n"
                << "usage: quorvane-check [options] FILE.blif (see quorvane-check --help)\n";
      return batch_error;
    case batch_request::run:
      break;
  }
  catch_stop_signals();
  batch_options options = parsed.options;
  options.stop = &stop_requested;
  const int status = run_batch(options, std::cout, std::cerr);
  std::cout.flush();
  const int signal_number = caught_signal.load();
  return signal_number != 0 ? 128 + signal_number : status;
}
