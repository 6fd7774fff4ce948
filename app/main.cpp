// Entry point of the window program: the information switches, the main
// window and the loop that reacts to the activated widget.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include <FL/Fl.H>

#include "app/command_line.h"
#include "app/fl_messages.h"
#include "app/forms_entry.h"
#include "app/quorvane_shell.h"
#include "app/report_view.h"
#include "app/version.h"
#include "app/waveform_view.h"
#include "app/window_preferences.h"
#include "app/winquorvane_interface.h"
#include "check/check_facts.h"
#include "report/report_file.h"

namespace {

// What the loop learns while a check runs: the user asked to end the program.
// It also owns the views the window opened, one of each kind.
struct loop_state {
  quorvane_shell* shell = nullptr;
  bool quit = false;
  std::unique_ptr<waveform_view> waveform;
  std::unique_ptr<report_view> report;
};

// A check asked to stop gets this long to close its report with INTERRUPTED
// before the program ends without it.
constexpr std::chrono::milliseconds stop_grace{500};

// Runs a check in a thread of its own while this thread keeps the window
// alive: it redraws, shows the progress, ignores every other button, and
// ends the program at once on exit, window close or Escape.
void run_check_beside_loop(winquorvane_interface& window, loop_state& state,
                           const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread worker([&work, &done] {
    work();
    done.store(true);
  });
  std::optional<std::chrono::steady_clock::time_point> stop_asked;
  while (!done.load()) {
    Fl::wait(0.1);
    while (Fl_Widget* w = Fl::readqueue()) {
      if (w == window.exit_button || w == window.main_window) state.quit = true;
      if (w == window.stop_button) state.shell->press_stop();
    }
    if (!window.main_window->shown()) state.quit = true;
    if (state.quit && !stop_asked) {
      state.shell->request_stop();
      window.main_window->hide();
      stop_asked = std::chrono::steady_clock::now();
    }
    if (stop_asked && std::chrono::steady_clock::now() - *stop_asked > stop_grace) {
      // The check is inside one long step: its report ends here.
      seal_open_reports();
      std::_Exit(0);
    }
    state.shell->show_progress();
  }
  worker.join();
}

shell_seam toolkit_seam(winquorvane_interface& window, loop_state& state) {
  shell_seam seam;
  seam.choose_file = [](const std::string& message, const std::string& pattern) {
    // An empty directory and file name: the selector opens where the user left it.
    return forms_file_selector(message, "", pattern, "");
  };
  seam.show_message = fl_show_Smessages;
  seam.show_alert = fl_show_Salert;
  seam.refresh = [&window](const window_model& model, bool draw_now) {
    window.apply(model);
    if (draw_now) Fl::check();
  };
  seam.run_check = [&window, &state](const std::function<void()>& work) {
    run_check_beside_loop(window, state, work);
  };
  seam.show_verdict = fl_show_verdict;
  seam.choose_save_file = [](const std::string& message, const std::string& suggested) {
    const std::filesystem::path path(suggested);
    return forms_file_selector(message, path.parent_path().string(), "*.vcd",
                               path.filename().string());
  };
  seam.show_waveform = [&state](const waveform_model& model) {
    // The rows as drawn, for a test of the real window to compare with the dump.
    for (const std::string& line : waveform_lines(model)) record_log_line("waveform", line);
    state.waveform = std::make_unique<waveform_view>(model);
    state.waveform->show();
  };
  seam.show_report = [&state](const std::string& path) {
    state.report = std::make_unique<report_view>(path);
    const report_page& page = state.report->page();
    record_log_line("report", path + " bytes " + std::to_string(page.begin) + " to " +
                                  std::to_string(page.end) + " of " +
                                  std::to_string(page.file_size));
    state.report->show();
  };
  return seam;
}

// Hands the engine choice and the limit fields to the shell and keeps them for
// the next run when they changed.
void remember_settings(const winquorvane_interface& window, quorvane_shell& shell) {
  const window_settings settings = window.read_settings();
  if (settings == shell.settings()) return;
  shell.use_settings(settings);
  save_window_settings(shell.settings());
}

// Runs the loop until "exit" is pressed or the main window is closed (window
// manager or Escape), also during a check. It waits for events instead of
// polling, so an idle window costs no processor time, and handles one queued
// widget per pass.
void run_event_loop(winquorvane_interface& window, quorvane_shell& shell, const loop_state& state) {
  const std::vector<Fl_Button*> buttons = window.check_buttons();
  while (!state.quit) {
    Fl_Widget* w = Fl::readqueue();
    if (w == nullptr) {
      if (!window.main_window->shown()) return;
      Fl::wait();
      continue;
    }
    if (w == window.exit_button || w == window.main_window) return;
    if (w == window.load_button) {
      shell.load();
    } else if (w == window.output_choice) {
      shell.pick_output(window.output_choice->value());
    } else if (w == window.engine_choice || w == window.time_input || w == window.memory_input ||
               w == window.report_input) {
      remember_settings(window, shell);
    } else if (w == window.witness_button) {
      shell.press_witness();
    } else if (w == window.save_vcd_button) {
      shell.press_save_vcd();
    } else if (w == window.report_button) {
      shell.press_open_report();
    } else {
      for (std::size_t k = 0; k < buttons.size(); ++k) {
        if (w != buttons[k]) continue;
        // A field typed into without Return counts as it reads now.
        remember_settings(window, shell);
        shell.press_check(all_check_facts[k].kind);
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const command_line_result command = parse_command_line(argc, argv);
  switch (command.action) {
    case command_line_action::exit_silently:
      return 0;
    case command_line_action::show_message:
      fl_show_Smessages(command.message);
      return 0;
    case command_line_action::print_help:
      std::cout << command.message << std::flush;
      return 0;
    case command_line_action::start_window:
      break;
  }

  winquorvane_interface window;
  forms_initialize(&argc, argv);
  window.version_output->value(quorvane_version);
  window.computing_box->hide();

  loop_state state;
  shell_seam seam = toolkit_seam(window, state);
  seam.diagnostics.traces = command.trace_inputs;
  quorvane_shell shell(std::move(seam));
  state.shell = &shell;
  // The remembered fields, then what the command line sets.
  window_settings settings =
      load_window_settings(default_window_settings(fallback_report_limit));
  if (command.engine) settings.engine = command.engine->name;
  if (command.time_limit) settings.time_limit = *command.time_limit;
  if (command.memory_limit) settings.memory_limit = *command.memory_limit;
  if (command.report_limit) settings.report_limit = *command.report_limit;
  shell.use_settings(settings);
  window.main_window->show(argc, argv);
  shell.start();
  if (!command.file.empty()) {
    Fl::check();  // the window is drawn before the load's boxes
    shell.load_file(command.file);
  }

  run_event_loop(window, shell, state);
  // The fields as the window ends, command-line values included, start the next run.
  shell.use_settings(window.read_settings());
  save_window_settings(shell.settings());
  // The views go before the window's toolkit state.
  state.waveform.reset();
  state.report.reset();
  return 0;
}
