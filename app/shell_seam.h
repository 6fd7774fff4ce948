#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/waveform_model.h"
#include "app/window_model.h"
#include "automaton/property.h"
#include "diag/diag_sink.h"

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
  // The box of a check's verdict, with an icon that tells holds, fails and
  // unknown apart; show_message when unset.
  std::function<void(const std::string& text, verdict_kind verdict)> show_verdict;
  // Mirrors the window model into the widgets; with `draw_now`, also lets the
  // toolkit draw before a long action starts.
  std::function<void(const window_model& window, bool draw_now)> refresh;
  // Where the reader and the loaded circuit report. Its alert hook, when left
  // unset, is show_alert: an error in the file is written on the error stream
  // and shown in the alert box.
  diag_sink diagnostics;
  // Runs a check (`work`) while the window stays alive: the window program runs
  // it beside its event loop and returns once it has ended. Left empty, `work`
  // runs at once in the caller's thread (tests, the batch program).
  std::function<void(const std::function<void()>& work)> run_check;
  // Where the trace file FILE.log goes: next to the circuit when unset.
  std::optional<std::string> log_dir;
  // False: no trace file at all (a batch worker whose circuit another part of the run has
  // read and logged).
  bool write_log = true;
  // The file a witness is saved to (message, suggested path); no value when the
  // user cancelled.
  std::function<std::optional<std::string>(const std::string& message,
                                           const std::string& suggested)>
      choose_save_file;
  // Opens the waveform view of a witness, and the view of a report file.
  std::function<void(const waveform_model& waveform)> show_waveform;
  std::function<void(const std::string& report_path)> show_report;
};
