// What every engine answers about one output: the property asked, the verdict,
// and the facts the reports and the batch program show.
#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "automaton/trace.h"

// The four questions over reachable transitions (a transition is a reachable
// state with one input valuation). An output with no value breaks "always" and
// never satisfies "exists".
enum class property_kind { always_true, always_false, exists_true, exists_false };

enum class verdict_kind { holds, fails, unknown };

// Bounds and stop request shared by every engine and check. A run polls
// should_stop() at a steady pace and ends with verdict unknown when it is true.
struct run_control {
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  const std::atomic<bool>* stop = nullptr;  // set from a signal handler or the window
  bool should_stop() const {
    return (stop != nullptr && stop->load(std::memory_order_relaxed)) ||
           std::chrono::steady_clock::now() >= deadline;
  }
};

struct property_result {
  verdict_kind verdict = verdict_kind::unknown;
  // For a failing always-property or a holding exists-property: one shortest
  // run from the initial state whose last step shows the value looked for.
  std::optional<circuit_trace> witness;
  std::string reachable_states;  // exact count in decimal; empty when not computed
  // Why the verdict is unknown (a limit, a budget). A run stopped early may still
  // have decided by a witness found before it stopped: the verdict is then known,
  // `reason` says what stopped it and reachable_states counts the states found.
  std::string reason;
};
