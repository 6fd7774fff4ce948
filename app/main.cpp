// Entry point of the window program: the information switches, the main
// window and the loop that reacts to the activated widget.
#include <FL/Fl.H>

#include "app/command_line.h"
#include "app/fl_messages.h"
#include "app/forms_entry.h"
#include "app/quorvane_shell.h"
#include "app/version.h"
#include "app/winquorvane_interface.h"

namespace {

shell_seam toolkit_seam(winquorvane_interface& window) {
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
  return seam;
}

// Runs the loop until "exit" is pressed or the main window is closed (window
// manager or Escape). It waits for events instead of polling, so an idle window
// costs no processor time, and handles one queued widget per pass.
void run_event_loop(winquorvane_interface& window, quorvane_shell& shell) {
  const std::vector<Fl_Button*> buttons = window.check_buttons();
  for (;;) {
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
    } else {
      for (std::size_t k = 0; k < buttons.size(); ++k) {
        if (w == buttons[k]) shell.press_check(check_button_order[k]);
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
    case command_line_action::start_window:
      break;
  }

  winquorvane_interface window;
  forms_initialize(&argc, argv);
  window.version_output->value(quorvane_version);
  window.computing_box->hide();

  quorvane_shell shell(toolkit_seam(window));
  window.main_window->show(argc, argv);
  shell.start();

  run_event_loop(window, shell);
  return 0;
}
