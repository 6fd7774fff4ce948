#include "portfolio/portfolio_engine.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "sat/sat_check.h"
#include "symbolic/symbolic_engine.h"

portfolio_engine::portfolio_engine(const sequential_netlist& netlist)
    : netlist_(netlist), symbolic_(std::make_unique<symbolic_engine>(netlist)) {}

portfolio_engine::~portfolio_engine() = default;

check_result portfolio_engine::sat_answer(int output_index, property_kind kind,
                                          const run_control& control) {
  if (!sat_) sat_ = std::make_unique<sat_engine>(netlist_, sat_params{});
  return sat_->check(output_index, kind, control);
}

check_result portfolio_engine::check(int output_index, property_kind kind,
                                     const run_control& control) {
  using clock = std::chrono::steady_clock;
  if (symbolic_->stats().complete) return symbolic_->check(output_index, kind, control);
  std::string states;  // the states the traversal has found, for an unknown verdict
  for (double slice = first_slice_seconds;; slice *= 2) {
    if (symbolic_->over_budget()) return sat_answer(output_index, kind, control);
    const bool symbolic_turn = symbolic_spent_ <= sat_spent_;
    run_control turn = control;
    const auto start = clock::now();
    turn.deadline = std::min(control.deadline, start + std::chrono::duration_cast<clock::duration>(
                                                           std::chrono::duration<double>(slice)));
    check_result answer = symbolic_turn ? symbolic_->check(output_index, kind, turn)
                                        : sat_answer(output_index, kind, turn);
    (symbolic_turn ? symbolic_spent_ : sat_spent_) +=
        std::chrono::duration<double>(clock::now() - start).count();
    if (symbolic_turn) states = answer.states;
    if (answer.verdict != verdict_kind::unknown) {
      // A run found before a turn ended decides; only the user's limit is a stop to report.
      if (!control.should_stop()) answer.stop(stop_reason::none);
      return answer;
    }
    if (control.should_stop()) {
      answer.stop(control.stop_cause());
      answer.states = states;
      answer.engine = "symbolic";
      return answer;
    }
  }
}
