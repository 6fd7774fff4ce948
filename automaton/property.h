// What every engine answers about one output: the property asked, the verdict,
// and the facts the reports and the batch program show.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "automaton/memory_meter.h"
#include "automaton/trace.h"

// The four questions over reachable transitions (a transition is a reachable
// state with one input valuation). An output with no value breaks "always" and
// never satisfies "exists".
enum class property_kind { always_true, always_false, exists_true, exists_false };

enum class verdict_kind { holds, fails, unknown };

// What a running check has done so far, for a window or a progress line to show while it
// runs: each engine counts what it has (the explicit checks states, cases and queue length,
// the backward check passes, the symbolic engine BDD nodes, the SAT engine its frame).
// Written by the check's thread, read by any other.
struct run_progress {
  std::atomic<long> states{0};
  std::atomic<long> cases{0};
  std::atomic<long> queue{0};
  std::atomic<long> passes{0};
  std::atomic<long> nodes{0};
  std::atomic<long> frame{0};
};

// Why a run ended before it had its answer, or had no answer at all.
enum class stop_reason {
  none,                // it ran to its end
  time_limit,          // the deadline of its run_control
  case_limit,          // the explicit checks' limit on case blocks
  node_limit,          // the symbolic engine's budget of BDD nodes
  interrupted,         // the stop flag of its run_control
  internal_error,      // an answer failed its own check; the detail says how
  combinational_loop,  // tables read each other in a loop; the detail names a signal
  no_such_output,      // the output position asked for is out of range; the detail is it
  memory_limit,        // the memory bound of its run_control
  report_size_limit,   // the report bound of its run_control
};

// The words of a reason as messages and reports use them: "time limit", "interrupted",
// "combinational loop through <detail>", "internal error <detail>", "no output at position
// <detail>"; empty for none.
inline std::string stop_text(stop_reason reason, const std::string& detail = {}) {
  switch (reason) {
    case stop_reason::none:
      return {};
    case stop_reason::time_limit:
      return "time limit";
    case stop_reason::case_limit:
      return "case limit";
    case stop_reason::node_limit:
      return "node limit";
    case stop_reason::interrupted:
      return "interrupted";
    case stop_reason::internal_error:
      return "internal error " + detail;
    case stop_reason::combinational_loop:
      return "combinational loop through " + detail;
    case stop_reason::no_such_output:
      return "no output at position " + detail;
    case stop_reason::memory_limit:
      return "memory limit";
    case stop_reason::report_size_limit:
      return "report size limit";
  }
  return {};
}

// Bounds and stop request shared by every engine and check. A run polls
// should_stop() at a steady pace and ends with verdict unknown when it is true; stop_due()
// says which bound ended it, the same way for every engine.
struct run_control {
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  const std::atomic<bool>* stop = nullptr;  // set from a signal handler or the window
  // Bytes of memory the process may hold, and bytes a report may reach; 0 for no bound.
  std::uint64_t memory_limit = 0;
  std::uint64_t report_limit = 0;
  run_progress* progress = nullptr;  // counts for a window to show; may be null

  // The bound that ends the run now: a stop request (interrupted), the deadline
  // (time_limit) or the memory the process holds (memory_limit, read at most every few
  // milliseconds); none while the run may go on.
  stop_reason stop_due() const {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return stop_reason::interrupted;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return stop_reason::time_limit;
    if (memory_limit != 0 && recent_resident_bytes(now) >= memory_limit)
      return stop_reason::memory_limit;
    return stop_reason::none;
  }
  bool should_stop() const { return stop_due() != stop_reason::none; }
  // What a run that saw should_stop() names as its stop: the bound due now, or the deadline
  // when the memory read since has gone back under its bound.
  stop_reason stop_cause() const {
    const stop_reason due = stop_due();
    return due == stop_reason::none ? stop_reason::time_limit : due;
  }

  // Stores one count of the run's progress, when a window asked for them.
  void note(std::atomic<long> run_progress::*counter, long value) const {
    if (progress != nullptr) (progress->*counter).store(value, std::memory_order_relaxed);
  }
};

// What one check answered, whichever engine ran it. A run stopped early may still have
// decided by a case found before it stopped: the verdict is then known, `stopped_by`
// says what stopped it and the counts cover what was explored until then.
struct check_result {
  verdict_kind verdict = verdict_kind::unknown;
  stop_reason stopped_by = stop_reason::none;
  std::string stop_detail;  // the words that complete the reason, for the reasons that have them
  // For a failing always-property or a holding exists-property: one shortest run
  // from the initial state whose last step shows the value looked for (the first
  // case found, for the explicit checks).
  std::optional<circuit_trace> witness;
  long cases = 0;   // case blocks of the report (bad or good cases); a witness counts one
  long passes = 0;  // passes written by the backward fixpoint
  // States counted, in decimal: the reachable states found (the path extensions for the
  // exhaustive checks). Empty when the engine counts none.
  std::string states;
  const char* engine = "explicit";  // the engine that answered: "explicit", "symbolic" or "sat"
  double seconds = 0.0;             // wall time of the check
  bool report_written = false;      // the result file holds this whole report
  std::string report_error;         // the system's reason when the report was not written in full

  std::string stop_text() const { return ::stop_text(stopped_by, stop_detail); }
  void stop(stop_reason reason, std::string detail = {}) {
    stopped_by = reason;
    stop_detail = std::move(detail);
  }
};
