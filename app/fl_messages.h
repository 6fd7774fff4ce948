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
