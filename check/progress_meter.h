// Internal: hands a check's progress to the caller, as counts in the run control's
// run_progress (read by a window at any time) and to the on_progress hook at its pace.
#pragma once

#include <chrono>

#include "check/checks.h"

class progress_meter {
 public:
  // The clock is read only every `stride` ticks, so that a fast exploration
  // does not pay for it; a check whose every tick is slow passes 1.
  explicit progress_meter(const check_params& params, long stride = state_stride)
      : params_(params), stride_(stride), last_(std::chrono::steady_clock::now()) {}

  // Called once per explored state: the states found, the queue's length and the case
  // blocks written.
  void tick(long states, long queued, long cases) {
    const run_control& control = params_.control;
    if (control.progress != nullptr) {
      control.note(&run_progress::states, states);
      control.note(&run_progress::queue, queued);
      control.note(&run_progress::cases, cases);
    }
    hook(states, queued);
  }

  // Called once per pass of the backward check.
  void pass(long passes) {
    params_.control.note(&run_progress::passes, passes);
    hook(passes, 0);
  }

 private:
  void hook(long states, long queued) {
    if (!params_.on_progress) return;
    if (params_.interval.count() > 0 && ++ticks_ % stride_ != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < params_.interval) return;
    last_ = now;
    params_.on_progress(check_progress{states, queued});
  }

  // A state's step costs far more than a clock read; 16 keeps the reads rare
  // while slow steps still show within a few of them.
  static constexpr long state_stride = 16;

  const check_params& params_;
  long stride_;
  std::chrono::steady_clock::time_point last_;
  long ticks_ = 0;
};
