// Logical lines of a BLIF text as tools write it: comments ("#" to the line end)
// taken off, a line ending in "\" joined to the next, each split into words at
// blanks. Used to tell whether a text needs rewriting and to read its models.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

inline bool blif_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The words are views into the text, which must outlive the reader.
class blif_line_reader {
 public:
  explicit blif_line_reader(const std::string& text) : text_(text) {}

  // The next line with at least one word; false at the end of the text.
  bool next(std::vector<std::string_view>& words, long& line) {
    words.clear();
    while (pos_ < text_.size()) {
      if (words.empty()) line = line_;
      const bool continued = read_physical(words);
      if (!continued && !words.empty()) return true;
    }
    return !words.empty();
  }

 private:
  // Reads one physical line into `words`; true when it ends with a continuation mark.
  bool read_physical(std::vector<std::string_view>& words) {
    const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
    const std::size_t hash = text_.substr(pos_, end - pos_).find('#');
    const std::size_t stop = hash == std::string_view::npos ? end : pos_ + hash;
    std::size_t last = stop;
    while (last > pos_ && blif_blank(text_[last - 1])) --last;
    const bool continued = last > pos_ && text_[last - 1] == '\\' && stop == end;
    if (continued) --last;
    std::size_t k = pos_;
    while (k < last) {
      while (k < last && blif_blank(text_[k])) ++k;
      const std::size_t start = k;
      while (k < last && !blif_blank(text_[k])) ++k;
      if (k > start) words.push_back(text_.substr(start, k - start));
    }
    pos_ = end + 1;
    ++line_;
    return continued;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  long line_ = 1;
};
