#pragma once

#include <string>
#include <vector>

class b_automaton;

// What the main window shows, kept apart from the toolkit so that the load and
// check actions can run, and be tested, without a display. The window program
// mirrors it into its widgets (winquorvane_interface::apply).
//
// Visibility states:
//   No circuit      choice hidden and empty, check buttons hidden, file text empty
//   Circuit loaded  choice shown with the output names and no selection,
//                   check buttons as they were, file text = path of the circuit
//   Output chosen   choice shown with one item selected, check buttons shown
struct window_model {
  bool choice_visible = false;
  std::vector<std::string> choice_items;  // output names, in output position order
  int choice_value = -1;                  // selected item, -1 for none
  bool check_buttons_visible = false;
  std::string file_text;
  bool computing_visible = false;
  std::string computing_text = "computing process ...";  // with the progress once known
};

// Resets the window to its no-circuit look and returns a null automaton, which
// every caller stores as the current one: one call resets the window and
// forgets the loaded circuit.
b_automaton* clear(window_model& window);
