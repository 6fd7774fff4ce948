#include "app/window_model.h"

b_automaton* clear(window_model& window) {
  window.choice_visible = false;
  window.choice_items.clear();
  window.choice_value = -1;
  window.check_buttons_visible = false;
  window.file_text.clear();
  return nullptr;
}
