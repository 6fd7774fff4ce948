#pragma once

#include <string>
#include <vector>

#include "app/window_settings.h"

class b_automaton;

// What the main window shows, kept apart from the toolkit so that the load and
// check actions can run, and be tested, without a display. The window program
// mirrors it into its widgets (winquorvane_interface::apply).
//
// Visibility states:
//   No circuit      choice hidden and empty, check buttons hidden, file text empty
//   Circuit loaded  choice shown with the output names and no selection,
//                   check buttons hidden
//   Output chosen   choice shown with one item selected, check buttons shown
//   Checking        as Output chosen, with the progress box and Stop shown
// The witness buttons (Witness, Save VCD...) show after a check that found a
// witness, Open report after one that wrote its report, until the next check,
// pick or load.
struct window_model {
  bool choice_visible = false;
  std::vector<std::string> choice_items;  // output names, in output position order
  int choice_value = -1;                  // selected item, -1 for none
  bool check_buttons_visible = false;
  std::string file_text;
  bool computing_visible = false;
  std::string computing_text = "checking ...";  // with the progress once known
  bool stop_visible = false;
  bool witness_visible = false;
  bool report_visible = false;
  window_settings settings;  // the engine choice and the limit fields
};

// Resets the window to its no-circuit look and returns a null automaton, which
// every caller stores as the current one: one call resets the window and
// forgets the loaded circuit.
b_automaton* clear(window_model& window);

// The engines of the engine choice, in its order (the names of the engine
// registry), and the item each shows: what the user gets from it.
const std::vector<std::string>& window_engine_names();
std::string window_engine_label(const std::string& engine);
// Position of `engine` in window_engine_names(); 0 (state by state) for an unknown name.
int window_engine_index(const std::string& engine);
