// Internal: when a check ends before it has explored everything (its deadline, a stop
// request, the memory bound, its case limit, the size bound of its report), and what its
// result then says.
#pragma once

#include "bdd/bdd.h"
#include "check/checks.h"
#include "report/result_report.h"

class run_bounds {
 public:
  // With a manager, the parts run by interruptible() can be stopped inside a BDD
  // operation of that manager.
  explicit run_bounds(const check_params& params, bddpp_manager* m = nullptr)
      : params_(params), manager_(m) {
    if (manager_ != nullptr)
      manager_->set_interrupt_poll(
          [this] { return armed_ && !held_ && params_.control.should_stop(); });
  }
  ~run_bounds() {
    if (manager_ != nullptr) manager_->set_interrupt_poll({});
  }
  run_bounds(const run_bounds&) = delete;
  run_bounds& operator=(const run_bounds&) = delete;

  // Runs `part` (a symbolic step over many inputs, a flattening: work that can last
  // longer than any limit) so that the manager's operations inside it end by
  // throwing once the check must stop. False, with the reason kept, when that
  // happened; the part's results are then to be dropped.
  template <class Part>
  bool interruptible(Part&& part) {
    armed_ = true;
    try {
      part();
    } catch (const bdd_interrupted&) {
      armed_ = false;
      // The poll saw a bound: a memory reading that has eased since still ends the check.
      if (!stop()) end_by(params_.control.stop_cause());
      return false;
    }
    armed_ = false;
    return true;
  }

  // Runs a part of an interruptible one that must end whole (a case block, its
  // witness) without interruption.
  template <class Part>
  void whole(Part&& part) {
    const bool was_held = held_;
    held_ = true;
    struct restore {
      bool& held;
      bool value;
      ~restore() { held = value; }
    } on_exit{held_, was_held};
    part();
  }

  // Polled between states: true once the check must end.
  bool stop() {
    if (stopped_) return true;
    if (report_ != nullptr && report_->full()) {
      end_by(stop_reason::report_size_limit);
      return true;
    }
    const stop_reason due = params_.control.stop_due();
    if (due != stop_reason::none) end_by(due);
    return stopped_;
  }

  // The report whose size bound ends the check once it is reached.
  void watch(const result_report& report) { report_ = &report; }
  // Ends the check for a text that would take its report past the size bound.
  void end_by_report() {
    if (!stopped_) end_by(stop_reason::report_size_limit);
  }

  // Polled after each case block, `cases` counting the blocks written so far.
  bool stop_after_case(long cases) {
    if (!stopped_ && params_.max_cases > 0 && cases >= params_.max_cases)
      end_by(stop_reason::case_limit);
    return stop();
  }

  bool stopped() const { return stopped_; }

  // Puts what stopped the check into `result`; a check stopped before `decided`
  // has no verdict.
  void close(check_result& result, bool decided) const {
    result.stop(stopped_by_);
    if (stopped_ && !decided) result.verdict = verdict_kind::unknown;
  }

 private:
  void end_by(stop_reason why) {
    stopped_ = true;
    stopped_by_ = why;
  }

  const check_params& params_;
  bddpp_manager* manager_;
  const result_report* report_ = nullptr;
  bool armed_ = false;  // inside interruptible()
  bool held_ = false;   // inside whole()
  bool stopped_ = false;
  stop_reason stopped_by_ = stop_reason::none;
};
