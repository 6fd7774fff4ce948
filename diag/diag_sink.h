// One place where every layer reports: the BDD engine, the forest, the automaton,
// the reader and the checks write their messages through the sink their caller
// handed them, never on a stream of their own choosing.
//
//   error  a bad call or an internal inconsistency: the text on the error stream
//   alert  an error in the user's file: on the error stream, then to `on_alert`
//          (the window's alert box) when set
//   note   a progress note ("parsing terminated ..."): error stream, unless quiet
//   trace  an engine trace (the input sensitivity of the exhaustive checks):
//          error stream when asked for (`traces`) and not quiet
//   fatal  a caller error that the design still ends the program on: the text on
//          the error stream, then `on_fatal` when set (it may throw, as tests and
//          fuzz targets do), then the process exits with status 1 (fatal_status:
//          the status given)
//
// Each message is written whole, followed by a line end, and the stream is
// flushed. A sink must outlive every object it was handed to.
#pragma once

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

class diag_sink {
 public:
  std::ostream* stream = nullptr;  // null: the standard error stream
  bool quiet = false;              // true: notes and traces are dropped
  bool traces = false;             // true: traces are written (they are large), unless quiet
  std::function<void(const std::string&)> on_alert;
  std::function<void(const std::string&)> on_fatal;

  void error(const std::string& text) const;
  void alert(const std::string& text) const;
  // An alert about a place in a file, `where` being "FILE:LINE:": on the error
  // stream `where` starts the first line; the alert hook gets it as a last line.
  void alert_at(const std::string& where, const std::string& text) const;
  void note(const std::string& text) const;
  void trace(const std::string& text) const;
  // False when traces are dropped, so that a caller can skip building a large one.
  bool tracing() const { return traces && !quiet; }
  [[noreturn]] void fatal(const std::string& text) const { fatal_status(1, text); }
  [[noreturn]] void fatal_status(int status, const std::string& text) const;

  // The same, with the text made of every argument written in turn.
  template <class... Parts>
  void error(const Parts&... parts) const {
    error(diag_text(parts...));
  }
  template <class... Parts>
  void trace(const Parts&... parts) const {
    if (tracing()) trace(diag_text(parts...));
  }
  template <class... Parts>
  [[noreturn]] void fatal(const Parts&... parts) const {
    fatal_status(1, diag_text(parts...));
  }

  template <class... Parts>
  static std::string diag_text(const Parts&... parts) {
    std::ostringstream text;
    (text << ... << parts);
    return text.str();
  }

 private:
  void write(const std::string& text) const;
};

// The sink of objects whose caller handed none: everything on the standard error
// stream, nothing else.
const diag_sink& default_diag_sink();
