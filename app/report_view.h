// A window that shows a report a page at a time (report_pager), with buttons
// to the first, previous, next and last page and the page's place in the file.
#pragma once

#include <string>

#include "app/report_pager.h"

class Fl_Box;
class Fl_Double_Window;
class Fl_Text_Buffer;
class Fl_Text_Display;

class report_view {
 public:
  explicit report_view(const std::string& path);
  ~report_view();
  report_view(const report_view&) = delete;
  report_view& operator=(const report_view&) = delete;

  void show();
  void first_page();
  void previous_page();
  void next_page();
  void last_page();
  const report_page& page() const { return page_; }
  Fl_Double_Window* window() const { return window_; }

 private:
  void show_page(report_page page);

  report_pager pager_;
  report_page page_;
  Fl_Double_Window* window_;
  Fl_Text_Buffer* buffer_;
  Fl_Text_Display* display_;
  Fl_Box* place_;
};
