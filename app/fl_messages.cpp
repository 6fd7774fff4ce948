#include "app/fl_messages.h"

#include <cstdlib>
#include <fstream>

#include <FL/fl_ask.H>

namespace {

void record_box(const char* kind, const std::string& text) {
  const char* log_path = std::getenv("QUORVANE_MESSAGE_LOG");
  if (log_path == nullptr || *log_path == '\0') return;
  std::ofstream log(log_path, std::ios::app);
  log << kind << ": ";
  for (char c : text) {
    if (c == '\n') {
      log << "\\n";
    } else {
      log << c;
    }
  }
  log << '\n';
}

}  // namespace

std::string verbatim_box_text(const std::string& text) {
  std::string drawn;
  drawn.reserve(text.size());
  for (char c : text) {
    drawn += c;
    if (c == '@') drawn += '@';
  }
  return drawn;
}

void fl_show_Smessages(const std::string& text) {
  record_box("message", text);
  fl_message("%s", verbatim_box_text(text).c_str());
}

void fl_show_Salert(const std::string& text) {
  record_box("alert", text);
  fl_alert("%s", verbatim_box_text(text).c_str());
}
