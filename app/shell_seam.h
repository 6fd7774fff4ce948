#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/window_model.h"

// The toolkit calls that the load and check actions make, behind plain
// function objects: the window program binds them to the toolkit, the tests to
// a scripted file selector and recorded message boxes.
struct shell_seam {
  // The forms-compatible file selector (message, pattern); no value when the
  // user cancelled.
  std::function<std::optional<std::string>(const std::string& message, const std::string& pattern)>
      choose_file;
  // The information box and the alert box; both show their text verbatim and
  // return once the user has closed the box.
  std::function<void(const std::string& text)> show_message;
  std::function<void(const std::string& text)> show_alert;
  // Mirrors the window model into the widgets; with `draw_now`, also lets the
  // toolkit draw before a long action starts.
  std::function<void(const window_model& window, bool draw_now)> refresh;
};
