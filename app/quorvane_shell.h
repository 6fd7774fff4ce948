#pragma once

#include <atomic>
#include <chrono>
#include <list>
#include <memory>
#include <string>

#include "app/engine_dispatch.h"
#include "app/shell_seam.h"
#include "app/verdicts.h"
#include "app/window_model.h"

class b_automaton;
struct loaded_circuit;

// State of the running window program and its three actions, free of any
// toolkit call: the load action, picking an output, and the check action. The
// entry point holds one for the whole run.
class quorvane_shell {
 public:
  explicit quorvane_shell(shell_seam seam);
  ~quorvane_shell();
  quorvane_shell(const quorvane_shell&) = delete;
  quorvane_shell& operator=(const quorvane_shell&) = delete;

  // Start of the window: the no-circuit state.
  void start();

  // The engine that answers the checks from now on (state by state until set).
  void use_engine(const engine_entry& engine);

  // "load": choose a file, read it, fill the output choice. Every failure ends
  // in the No circuit state with its message; none ends the program.
  void load();
  // The same for a file named on the command line, without the selector.
  void load_file(const std::string& path);

  // While a check runs, load and pick_output do nothing, as press_check.

  // An item of the output choice was picked: show the seven check buttons.
  void pick_output(int index);

  // A check button was pressed: run the check on the selected output and word
  // the verdict; without a selection, or while a check runs, nothing happens.
  // A check stopped by request_stop() shows no verdict.
  void press_check(check_kind kind);

  // Asks the running check to stop at its next stop point (the program is
  // ending); may be called from any thread.
  void request_stop() { stop_requested_.store(true); }
  bool checking() const { return checking_; }
  // Puts how far the running check has come into "computing process ..."
  // (states explored or passes, elapsed seconds) and refreshes the window.
  void show_progress();

  const window_model& window() const { return window_; }
  b_automaton* current_automaton() const { return current_automaton_; }
  // The circuit read, which owns current_automaton(); null in the No circuit state.
  const loaded_circuit* current_circuit() const { return circuit_.get(); }
  const std::list<std::string>& output_list() const { return output_list_; }
  const std::string& log_name() const { return log_name_; }
  const std::string& rst_name() const { return rst_name_; }

 private:
  void forget_circuit();

  shell_seam seam_;
  std::unique_ptr<engine_dispatch> engines_;  // the engine of the checks, kept per circuit
  window_model window_;
  b_automaton* current_automaton_ = nullptr;
  std::unique_ptr<loaded_circuit> circuit_;  // owns what current_automaton_ points into
  std::list<std::string> output_list_;
  std::string log_name_;
  std::string rst_name_;

  // The running check: its stop request and its progress, written by the
  // check's thread and read by the window's.
  bool checking_ = false;
  bool counts_passes_ = false;
  std::atomic<bool> stop_requested_{false};
  std::atomic<long> progress_count_{-1};  // -1 until the check first reports
  std::chrono::steady_clock::time_point check_start_;
};
