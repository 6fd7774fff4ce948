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
#include "app/window_settings.h"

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
  // The engine choice and limit fields as the user left them: the engine is
  // used from the next check on, the limits are read when a check starts.
  void use_settings(const window_settings& settings);
  const window_settings& settings() const { return window_.settings; }

  // "load": choose a file, read it, fill the output choice. Every failure ends
  // in the No circuit state with its message; none ends the program.
  void load();
  // The same for a file named on the command line, without the selector.
  void load_file(const std::string& path);

  // While a check runs, load and pick_output do nothing, as press_check.

  // An item of the output choice was picked: show the seven check buttons.
  void pick_output(int index);

  // A check button was pressed: run the check on the selected output with the
  // chosen engine and limits and word the verdict; without a selection, with a
  // limit field that does not read, or while a check runs, nothing happens
  // (the field's error in an alert box). A check stopped by request_stop()
  // shows no verdict.
  void press_check(check_kind kind);

  // "Stop": the running check ends at its next stop point with verdict unknown
  // and its report marked; the window stays. May be called from any thread.
  void press_stop() { stop_requested_.store(true); }
  // Asks the running check to stop at its next stop point because the program
  // is ending: no box follows. May be called from any thread.
  void request_stop() {
    quitting_.store(true);
    stop_requested_.store(true);
  }
  bool checking() const { return checking_; }
  // Puts how far the running check has come into the progress box (elapsed
  // time, the engine's counts) and refreshes the window.
  void show_progress();

  // After a check with a witness: "Witness" opens its waveform view, "Save
  // VCD..." writes it as a value change dump where the user says. After a check
  // that wrote its report: "Open report" shows it. Nothing happens otherwise.
  void press_witness();
  void press_save_vcd();
  void press_open_report();
  // The waveform of the last check's witness (no rows without one).
  waveform_model witness_waveform();

  const window_model& window() const { return window_; }
  b_automaton* current_automaton() const { return current_automaton_; }
  // The circuit read, which owns current_automaton(); null in the No circuit state.
  const loaded_circuit* current_circuit() const { return circuit_.get(); }
  const std::list<std::string>& output_list() const { return output_list_; }
  const std::string& log_name() const { return log_name_; }
  const std::string& rst_name() const { return rst_name_; }

 private:
  void forget_circuit();
  void forget_results();
  std::optional<circuit_trace> find_witness(check_kind kind, int output, check_result& result,
                                            const run_control& control);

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
  bool exhaustive_check_ = false;  // always state by state, whatever the engine choice
  std::string progress_engine_;  // the engine that runs the check, as progress_text names it
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> quitting_{false};
  run_progress progress_;
  // The states and queue of the explicit checks' own progress calls.
  std::atomic<long> reported_states_{0};
  std::atomic<long> reported_queue_{0};
  std::chrono::steady_clock::time_point check_start_;

  // What the last check left to show: its witness and the check it belongs to.
  std::optional<circuit_trace> witness_;
  check_kind witness_kind_ = check_kind::always_true;
  int witness_output_ = -1;
};
