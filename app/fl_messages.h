#pragma once

#include <string>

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

// `text` as the toolkit's boxes must be given it to draw it unchanged: their
// labels read "@" as the start of a symbol (so "output a@b ..." would end after
// "a"), and a doubled "@@" as one "@".
std::string verbatim_box_text(const std::string& text);
