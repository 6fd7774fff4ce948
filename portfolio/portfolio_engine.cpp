/*
 * Decides one question with two engines that share the work. A finished traversal answers
 * directly; otherwise the traversal gets what is left of its first slice, and after that both
 * engines alternate or race. The engines and the seconds counted for them are kept from question
 * to question, while the string `states` carries the traversal's progress between stages so that
 * an undecided answer can still show it.
 */
#include "portfolio/portfolio_engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "portfolio/sat_process.h"
#include "sat/sat_check.h"
#include "symbolic/symbolic_engine.h"

namespace {

using clock = std::chrono::steady_clock;

// hardware_concurrency may return 0 when the count is not known, hence the floor of 1.
std::atomic<unsigned> processors{std::max(1u, std::thread::hardware_concurrency())};

clock::duration seconds(double s) {
  return std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(s));
}

// After the traversal has given up on a question because of the user's limit, the SAT
// process, which has the same limit, has this long to send its answer.
constexpr std::chrono::milliseconds sat_grace{1000};

}  // namespace

void set_portfolio_processors(unsigned count) { processors.store(std::max(1u, count)); }
unsigned portfolio_processors() { return processors.load(); }

portfolio_engine::portfolio_engine(const sequential_netlist& netlist)
    : netlist_(netlist),
      symbolic_(std::make_unique<symbolic_engine>(netlist)),
      side_by_side_(portfolio_processors() >= 2) {}

portfolio_engine::~portfolio_engine() = default;

check_result portfolio_engine::sat_answer(int output_index, property_kind kind,
                                          const run_control& control) {
  if (!sat_) sat_ = std::make_unique<sat_engine>(netlist_, sat_params{});
  return sat_->check(output_index, kind, control);
}

check_result portfolio_engine::check(int output_index, property_kind kind,
                                     const run_control& control) {
  if (symbolic_->stats().complete) return symbolic_->check(output_index, kind, control);
  std::string states;  // the states the traversal has found, for an unknown verdict
  if (std::optional<check_result> settled = first_slice(output_index, kind, control, states))
    return std::move(*settled);
  return side_by_side_ ? side_by_side(output_index, kind, control, states)
                       : in_turns(output_index, kind, control, states);
}

std::optional<check_result> portfolio_engine::first_slice(int output_index, property_kind kind,
                                                          const run_control& control,
                                                          std::string& states) {
  // The allowance belongs to the circuit, not to the question: if the first question used 0.3 of
  // the 0.5 seconds, the second may use 0.2, and once nothing is left this stage is skipped.
  if (symbolic_->over_budget() || symbolic_spent_ >= first_slice_seconds) return std::nullopt;
  run_control first = control;
  const auto start = clock::now();
  first.deadline =
      std::min(control.deadline, start + seconds(first_slice_seconds - symbolic_spent_));
  check_result answer = symbolic_->check(output_index, kind, first);
  symbolic_spent_ += std::chrono::duration<double>(clock::now() - start).count();
  states = answer.states;
  if (answer.verdict != verdict_kind::unknown) {
    // The slice's own deadline may have left a stop reason on a decided answer; it stays only if
    // the caller's limit was hit too.
    if (!control.should_stop()) answer.stop(stop_reason::none);
    return answer;
  }
  if (control.should_stop()) {
    answer.stop(control.stop_cause());
    answer.engine = "symbolic";
    return answer;
  }
  return std::nullopt;
}

check_result portfolio_engine::in_turns(int output_index, property_kind kind,
                                        const run_control& control, std::string& states) {
  // The slice starts afresh for each question, the spent totals do not. If turns last exactly
  // their slice and the traversal has spent 0.5 s and SAT none, SAT gets 0.5 s, the traversal 1 s
  // (a tie is its turn), SAT 2 s and the traversal 4 s.
  for (double slice = first_slice_seconds;; slice *= 2) {
    if (symbolic_->over_budget()) return sat_answer(output_index, kind, control);
    const bool symbolic_turn = symbolic_spent_ <= sat_spent_;
    run_control turn = control;
    const auto start = clock::now();
    turn.deadline = std::min(control.deadline, start + seconds(slice));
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

check_result portfolio_engine::side_by_side(int output_index, property_kind kind,
                                            const run_control& control, std::string& states) {
  if (!sat_process_) sat_process_ = std::make_unique<sat_process>(netlist_);
  // Asked before the watcher starts, so that a fork happens on the calling thread: the child's
  // parent-death signal follows the thread that forked it, and a child made by the watcher would
  // be killed when the watcher ends.
  if (!sat_process_->ask(output_index, kind, control.deadline))
    return in_turns(output_index, kind, control, states);

  // The SAT process's answer is watched from a thread of its own, which also passes a
  // stop request on; the traversal goes on here.
  enum phase : int { racing, symbolic_decided, symbolic_gave_up, symbolic_out };
  // Written by this thread and polled by the watcher: racing and symbolic_out keep it waiting for
  // SAT, symbolic_decided ends the wait at once, symbolic_gave_up ends it after sat_grace.
  std::atomic<int> state{symbolic_->over_budget() ? symbolic_out : racing};
  std::atomic<bool> stop_traversal{false};
  // Not atomic: the watcher writes it, and this thread reads it only after the join.
  std::optional<check_result> sat_result;
  std::thread watcher([&] {
    std::optional<clock::time_point> give_up;
    for (;;) {
      if (std::optional<check_result> a = sat_process_->answer(std::chrono::milliseconds(5))) {
        sat_result = std::move(a);
        if (sat_result->verdict != verdict_kind::unknown) stop_traversal.store(true);
        return;
      }
      if (sat_process_->gone()) return;
      if (control.stop != nullptr && control.stop->load()) {
        stop_traversal.store(true);
        sat_process_->stop();
      }
      const int now_state = state.load();
      // stop() only raises a flag, so a reply may still arrive; the next ask() reads it off before
      // it sends a new question.
      if (now_state == symbolic_decided) {
        sat_process_->stop();
        return;
      }
      if (now_state == symbolic_gave_up) {
        // Set once, so later passes do not push the end of the grace back.
        if (!give_up) give_up = clock::now() + sat_grace;
        if (clock::now() >= *give_up) {
          sat_process_->stop();
          return;
        }
      }
    }
  });

  check_result answer;
  if (state.load() == racing) {
    run_control race = control;
    race.stop = &stop_traversal;
    answer = symbolic_->check(output_index, kind, race);
    if (!answer.states.empty()) states = answer.states;
    if (answer.verdict != verdict_kind::unknown)
      state.store(symbolic_decided);
    else
      state.store(symbolic_->over_budget() ? symbolic_out : symbolic_gave_up);
  }
  watcher.join();

  // A verdict of the traversal wins even if SAT has one too. An undecided SAT answer is taken only
  // past the node budget, where the traversal cannot go on.
  if (answer.verdict == verdict_kind::unknown && sat_result &&
      (sat_result->verdict != verdict_kind::unknown || symbolic_->over_budget()))
    answer = std::move(*sat_result);
  if (answer.verdict != verdict_kind::unknown) {
    if (!control.should_stop()) answer.stop(stop_reason::none);
    return answer;
  }
  if (symbolic_->over_budget()) return answer;
  answer.stop(control.stop_cause());
  answer.states = states;
  answer.engine = "symbolic";
  return answer;
}
