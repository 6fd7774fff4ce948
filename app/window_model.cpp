/*
 * Resets the window model to its no-circuit state and holds the one list of engine names, whose
 * order gives each engine its position in the engine choice.
 */
#include "app/window_model.h"

// The progress box, Stop and the settings keep their values, so the typed limits outlive a reset.
b_automaton* clear(window_model& window) {
  window.choice_visible = false;
  window.choice_items.clear();
  window.choice_value = -1;
  window.check_buttons_visible = false;
  window.file_text.clear();
  window.witness_visible = false;
  window.report_visible = false;
  return nullptr;
}

const std::vector<std::string>& window_engine_names() {
  static const std::vector<std::string> names = {"explicit", "auto", "symbolic", "sat"};
  return names;
}

std::string window_engine_label(const std::string& engine) {
  if (engine == "explicit") return "state by state: every path";
  return engine + ": one shortest witness";
}

int window_engine_index(const std::string& engine) {
  const std::vector<std::string>& names = window_engine_names();
  for (std::size_t k = 0; k < names.size(); ++k)
    if (names[k] == engine) return static_cast<int>(k);
  return 0;
}
