// Where the BLIF reader reports: every message goes to an error stream, and the
// errors in the user's file are also handed to an alert callback. The window sets
// the callback to show an alert box; the batch program and the default leave it
// unset (error stream only); tests set it to record the alerts.
#pragma once

#include <functional>
#include <iostream>
#include <string>

struct blif_diagnostics {
  std::ostream* err = &std::cerr;                 // diagnostics and progress notes
  std::function<void(const std::string&)> alert;  // errors in the file; may be unset

  // An error in the user's file: the text and a line end on the error stream, then
  // the text unchanged to the alert callback.
  void error(const std::string& text) const {
    *err << text << '\n';
    err->flush();
    if (alert) alert(text);
  }
  // A progress note ("parsing terminated ...") on the error stream only.
  void note(const std::string& text) const {
    *err << text << '\n';
    err->flush();
  }
};
