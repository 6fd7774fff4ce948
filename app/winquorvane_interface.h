#pragma once

#include <string>
#include <vector>

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Output.H>

#include "app/window_model.h"

// The main window: one pointer per widget, created in this order as children of
// the window. No widget has a callback of its own; every activated widget lands
// in the toolkit's read queue, which the entry point's loop takes.
class winquorvane_interface {
 public:
  winquorvane_interface();
  ~winquorvane_interface();  // deletes the window and with it every widget
  winquorvane_interface(const winquorvane_interface&) = delete;
  winquorvane_interface& operator=(const winquorvane_interface&) = delete;

  Fl_Double_Window* main_window;
  Fl_Button* load_button;
  Fl_Output* version_output;
  Fl_Output* file_output;
  Fl_Button* always_true_button;
  Fl_Button* always_false_button;
  Fl_Button* exists_true_button;
  Fl_Button* exists_false_button;
  Fl_Button* exit_button;
  Fl_Choice* output_choice;
  Fl_Box* computing_box;
  Fl_Button* exh_exists_true_button;
  Fl_Button* exh_exists_false_button;
  Fl_Button* backtrack_button;
  // The engine and the bounds of the checks.
  Fl_Choice* engine_choice;
  Fl_Input* time_input;
  Fl_Input* memory_input;
  Fl_Input* report_input;
  // Shown while a check runs: ends it and keeps the window.
  Fl_Button* stop_button;
  // Shown after a check: its witness as a waveform, saved as a dump, and its report.
  Fl_Button* witness_button;
  Fl_Button* save_vcd_button;
  Fl_Button* report_button;

  // The seven check buttons in their fixed order (always true, always false,
  // backtrack, exists true, exists false, exhaustive true, exhaustive false).
  std::vector<Fl_Button*> check_buttons() const;

  // Brings the widgets in line with `model`. The choice is refilled only when
  // its items changed, so that a refresh keeps the user's selection.
  // The engine choice and the limit fields only change when the model's
  // settings changed since the last apply, so that typing is never overwritten.
  void apply(const window_model& model);
  // The engine choice and the limit fields as the user left them.
  window_settings read_settings() const;

 private:
  void fill_choice(const std::vector<std::string>& names);

  // Items of output_choice: one top-level item per output name, drawn verbatim.
  // Built by hand rather than through Fl_Menu_::add, which would read "/", "|",
  // "&", "_" and tabs in a name as menu syntax and shift the item positions.
  std::vector<std::string> item_names_;
  std::vector<Fl_Menu_Item> items_;
  window_settings applied_settings_;
  bool settings_applied_ = false;
};
