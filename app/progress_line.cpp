#include "app/progress_line.h"

void progress_line::show(const std::string& text) {
  if (text.empty()) return clear();
  if (text == shown_ && width_ > 0) return;
  // Spaces cover what is left of a longer previous line.
  const std::size_t pad = width_ > text.size() ? width_ - text.size() : 0;
  err_ << '\r' << text << std::string(pad, ' ') << std::flush;
  width_ = text.size() + pad;
  shown_ = text;
}

void progress_line::clear() {
  shown_.clear();
  if (width_ == 0) return;
  err_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  width_ = 0;
}
