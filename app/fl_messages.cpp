/*
 * Shows the program's message, alert and verdict boxes and records them in the optional message
 * log. A box function logs its text first, because the box blocks until it is closed, then colours
 * the icon shared by the boxes and passes the text with its "@" doubled.
 */
#include "app/fl_messages.h"

#include <cstdlib>
#include <fstream>

#include <FL/Enumerations.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_ask.H>

namespace {

// The message form keeps its icon's colours from one box to the next.
void paint_icon(Fl_Color background, Fl_Color foreground) {
  Fl_Widget* icon = fl_message_icon();
  icon->color(background);
  icon->labelcolor(foreground);
}

void plain_icon() { paint_icon(FL_WHITE, FL_BLUE); }

}  // namespace

void record_log_line(const char* kind, const std::string& text) {
  const char* log_path = std::getenv("QUORVANE_MESSAGE_LOG");
  if (log_path == nullptr || *log_path == '\0') return;
  // Opened and closed for one line, so the line is in the file while the box is still on screen.
  std::ofstream log(log_path, std::ios::app);
  log << kind << ": ";
  for (char c : text) {
    // Keeps one box on one line of the log; a backslash already in the text is not escaped.
    if (c == '\n') {
      log << "\\n";
    } else {
      log << c;
    }
  }
  log << '\n';
}

std::string verbatim_box_text(const std::string& text) {
  std::string drawn;
  drawn.reserve(text.size());
  for (char c : text) {
    drawn += c;
    // "a@b" becomes "a@@b", which the label draws as "a@b".
    if (c == '@') drawn += '@';
  }
  return drawn;
}

void fl_show_Smessages(const std::string& text) {
  record_log_line("message", text);
  plain_icon();
  fl_message("%s", verbatim_box_text(text).c_str());
}

void fl_show_Salert(const std::string& text) {
  record_log_line("alert", text);
  plain_icon();
  fl_alert("%s", verbatim_box_text(text).c_str());
}

verdict_icon verdict_icon_of(verdict_kind verdict) {
  switch (verdict) {
    case verdict_kind::holds:
      return {"i", FL_DARK_GREEN, FL_WHITE};
    case verdict_kind::fails:
      return {"!", FL_RED, FL_WHITE};
    case verdict_kind::unknown:
      break;
  }
  // Outside the switch, so that a value matching no case also gets the unknown icon.
  return {"?", FL_YELLOW, FL_BLACK};
}

void fl_show_verdict(const std::string& text, verdict_kind verdict) {
  record_log_line("message", text);
  const verdict_icon icon = verdict_icon_of(verdict);
  paint_icon(icon.background, icon.foreground);
  // Each box function sets the icon's label ("i", "!", "?"); the colours are ours.
  const std::string drawn = verbatim_box_text(text);
  switch (verdict) {
    case verdict_kind::holds:
      fl_message("%s", drawn.c_str());
      break;
    case verdict_kind::fails:
      fl_alert("%s", drawn.c_str());
      break;
    case verdict_kind::unknown:
      // One button, the toolkit's close label; the null ones are left out and the answer is
      // ignored.
      fl_choice("%s", nullptr, fl_close, nullptr, drawn.c_str());
      break;
  }
  // Puts the plain colours back, so a later box that sets none is not drawn in a verdict's.
  plain_icon();
}
