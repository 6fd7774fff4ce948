/*
 * Shows a report one page at a time in an FLTK window with four paging buttons. Each button
 * reaches a member through call<>, which asks the pager for a page; show_page then keeps it in
 * page_, whose offsets decide what previous and next read.
 */
#include "app/report_view.h"

#include <utility>

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>

namespace {

// Closing only hides the window, so show() can bring it back with its page.
void hide_window(Fl_Widget* window, void*) { window->hide(); }

// FLTK callbacks are plain functions, so the member is a template argument and the view comes in
// as the user data.
template <void (report_view::*action)()>
void call(Fl_Widget*, void* view) {
  (static_cast<report_view*>(view)->*action)();
}

}  // namespace

report_view::report_view(const std::string& path) : pager_(path) {
  window_ = new Fl_Double_Window(820, 600);
  window_->copy_label(("report: " + path).c_str());
  window_->callback(hide_window);
  const struct {
    int x;
    const char* label;
    Fl_Callback* action;
  } buttons[] = {{10, "first", call<&report_view::first_page>},
                 {85, "previous", call<&report_view::previous_page>},
                 {160, "next", call<&report_view::next_page>},
                 {235, "last", call<&report_view::last_page>}};
  for (const auto& b : buttons) {
    Fl_Button* button = new Fl_Button(b.x, 5, 70, 26, b.label);
    button->callback(b.action, this);
  }
  place_ = new Fl_Box(315, 5, 495, 26);
  place_->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  buffer_ = new Fl_Text_Buffer();
  display_ = new Fl_Text_Display(0, 36, 820, 564);
  display_->buffer(buffer_);
  display_->textfont(FL_COURIER);
  display_->textsize(13);
  // Report lines list whole cases and run far wider than the window.
  display_->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
  window_->resizable(display_);
  // Widgets created up to here became children of the window, which deletes them with itself; the
  // buffer is no widget and is deleted separately.
  window_->end();
  first_page();
}

report_view::~report_view() {
  // The display refers to the buffer: it goes first, with the window.
  delete window_;
  delete buffer_;
}

void report_view::show() { window_->show(); }

void report_view::first_page() { show_page(pager_.page_at(0)); }

void report_view::previous_page() {
  if (page_.begin > 0) show_page(pager_.page_before(page_.begin));
}

// A failed read leaves file_size at 0, so nothing happens after one; first and last still read the
// file anew.
void report_view::next_page() {
  if (page_.end < page_.file_size) show_page(pager_.page_at(page_.end));
}

void report_view::last_page() { show_page(pager_.last_page()); }

void report_view::show_page(report_page page) {
  page_ = std::move(page);
  // The buffer copies the text, so the temporary error string need only last for this call.
  buffer_->text(page_.error.empty() ? page_.text.c_str()
                                    : ("cannot read " + pager_.path() + ": " + page_.error).c_str());
  const std::string place = page_.error.empty()
                                ? "bytes " + std::to_string(page_.begin) + " to " +
                                      std::to_string(page_.end) + " of " +
                                      std::to_string(page_.file_size)
                                : std::string("unreadable");
  place_->copy_label(place.c_str());
  display_->scroll(0, 0);
}
