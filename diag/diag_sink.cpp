/*
 * Sends each message to the chosen stream through write, which flushes at once, then passes alerts
 * and fatal errors to their hooks when set.
 */
#include "diag/diag_sink.h"

#include <cstdlib>
#include <iostream>

void diag_sink::write(const std::string& text) const {
  std::ostream& out = stream != nullptr ? *stream : std::cerr;
  out << text << '\n';
  out.flush();
}

void diag_sink::error(const std::string& text) const {
  write(text);
}

void diag_sink::alert(const std::string& text) const {
  write(text);
  if (on_alert) on_alert(text);
}

void diag_sink::alert_at(const std::string& where, const std::string& text) const {
  write(where + " " + text);
  if (on_alert) on_alert(text + "\n" + where);
}

void diag_sink::note(const std::string& text) const {
  if (!quiet) write(text);
}

void diag_sink::trace(const std::string& text) const {
  if (!quiet) write(text);
}

void diag_sink::fatal_status(int status, const std::string& text) const {
  write(text);
  // Runs before the exit, so a hook that throws keeps the process alive.
  if (on_fatal) on_fatal(text);
  std::exit(status);
}

const diag_sink& default_diag_sink() {
  // Built on the first call, so static initialisers elsewhere can use it too.
  static const diag_sink sink;
  return sink;
}
