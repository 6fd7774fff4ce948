#pragma once

#include <list>
#include <memory>
#include <string>

#include "app/shell_seam.h"
#include "app/verdicts.h"
#include "app/window_model.h"

class b_automaton;
struct blif_circuit;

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

  // "load": choose a file, read it, fill the output choice. Every failure ends
  // in the No circuit state with its message; none ends the program.
  void load();

  // An item of the output choice was picked: show the seven check buttons.
  void pick_output(int index);

  // A check button was pressed: run the check on the selected output and word
  // the verdict; without a selection nothing happens.
  void press_check(check_kind kind);

  const window_model& window() const { return window_; }
  b_automaton* current_automaton() const { return current_automaton_; }
  const std::list<std::string>& output_list() const { return output_list_; }
  const std::string& log_name() const { return log_name_; }
  const std::string& rst_name() const { return rst_name_; }

 private:
  void forget_circuit();

  shell_seam seam_;
  window_model window_;
  b_automaton* current_automaton_ = nullptr;
  std::unique_ptr<blif_circuit> circuit_;  // owns what current_automaton_ points into
  std::list<std::string> output_list_;
  std::string log_name_;
  std::string rst_name_;
};
