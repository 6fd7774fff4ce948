// The line on the error stream that shows how far a long check has come. Each
// update overwrites the previous one (carriage return); clear() blanks it so
// the next lines start on a clean line.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

class progress_line {
 public:
  explicit progress_line(std::ostream& err) : err_(err) {}
  progress_line(const progress_line&) = delete;
  progress_line& operator=(const progress_line&) = delete;
  ~progress_line() { clear(); }

  // Shows `text` in place of the line shown before; an empty text clears it.
  void show(const std::string& text);
  void clear();

 private:
  std::ostream& err_;
  std::size_t width_ = 0;
  std::string shown_;
};
