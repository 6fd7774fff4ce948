#pragma once

#include <string>

#include "automaton/property.h"

// The toolkit's information box and alert box. Both show `text` verbatim (it is
// never taken as a format, so a "%" in a path stays as it is) and block until
// the user closes the box.
//
// When the environment variable QUORVANE_MESSAGE_LOG names a file, every box
// shown is also appended to it as one line, "message: " or "alert: " followed
// by the text with its line ends written as "\n", so that a test driving the
// real window can read what the boxes said.
void fl_show_Smessages(const std::string& text);
void fl_show_Salert(const std::string& text);
// The box of a check's verdict, recorded as a "message: " line: its icon tells
// the verdicts apart (a white "i" on green for holds, a white "!" on red for
// fails, a black "?" on yellow for unknown).
void fl_show_verdict(const std::string& text, verdict_kind verdict);

// The icon of a verdict box: its label and colours.
struct verdict_icon {
  const char* label;
  unsigned background;  // toolkit colours
  unsigned foreground;
};
verdict_icon verdict_icon_of(verdict_kind verdict);

// Appends `kind: text` to the message log, when there is one (see above), for
// what a test of the real window needs to read besides the boxes.
void record_log_line(const char* kind, const std::string& text);

// `text` as the toolkit's boxes must be given it to draw it unchanged: their
// labels read "@" as the start of a symbol (so "output a@b ..." would end after
// "a"), and a doubled "@@" as one "@".
std::string verbatim_box_text(const std::string& text);
