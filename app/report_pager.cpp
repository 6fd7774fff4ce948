/*
 * Cuts a file into pages by byte offset, opening it anew for each read. page_at trims the tail of
 * what read_span returns to a line end, page_before trims its head, and last_page steps back from
 * the current end of the file.
 */
#include "app/report_pager.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

namespace {

// Reads `count` bytes from `begin`; fills `page.file_size` and `page.error`.
std::string read_span(const std::string& path, std::uint64_t begin, std::uint64_t count,
                      report_page& page) {
  errno = 0;
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file.is_open()) {
    page.error = errno != 0 ? std::strerror(errno) : "cannot open the file";
    return {};
  }
  const std::streamoff size = file.tellg();
  if (size < 0) {
    page.error = "cannot read the file";
    return {};
  }
  page.file_size = static_cast<std::uint64_t>(size);
  if (begin >= page.file_size) return {};
  // `begin` lies inside the file here, so the subtraction cannot wrap, as begin + count could.
  if (count > page.file_size - begin) count = page.file_size - begin;
  std::string text(static_cast<std::size_t>(count), '\0');
  file.seekg(static_cast<std::streamoff>(begin));
  file.read(&text[0], static_cast<std::streamsize>(count));
  text.resize(static_cast<std::size_t>(file.gcount()));
  return text;
}

}  // namespace

// A page size of 0 becomes 1, or pages would be empty and paging forward would never advance.
report_pager::report_pager(std::string path, std::uint64_t page_bytes)
    : path_(std::move(path)), page_bytes_(page_bytes == 0 ? 1 : page_bytes) {}

report_page report_pager::page_at(std::uint64_t begin) const {
  report_page page;
  std::string text = read_span(path_, begin, page_bytes_, page);
  if (!page.error.empty()) return page;
  if (begin > page.file_size) begin = page.file_size;
  // Ends after the last whole line, unless the page ends the file or holds one long line.
  if (begin + text.size() < page.file_size) {
    const std::size_t last = text.rfind('\n');
    if (last != std::string::npos) text.resize(last + 1);
  }
  page.begin = begin;
  page.end = begin + text.size();
  page.text = std::move(text);
  return page;
}

report_page report_pager::page_before(std::uint64_t begin) const {
  if (begin <= page_bytes_) {
    report_page first = page_at(0);
    return first;
  }
  report_page probe;
  std::string text = read_span(path_, begin - page_bytes_, page_bytes_, probe);
  if (!probe.error.empty()) return probe;
  // Starts after the first line end of the span, so that the page holds whole lines.
  const std::size_t first = text.find('\n');
  // With pages of 100 bytes, `begin` 250 and the first line end at index 19 of the span, the page
  // starts at 250 - 100 + 19 + 1 = 170. Without a line end, or with the first one at the very end,
  // the whole span is kept, so that the page is not empty.
  const std::uint64_t start =
      first == std::string::npos || first + 1 == text.size() ? begin - page_bytes_
                                                             : begin - page_bytes_ + first + 1;
  report_page page;
  std::string body = read_span(path_, start, begin - start, page);
  page.begin = start;
  page.end = start + body.size();
  page.text = std::move(body);
  return page;
}

report_page report_pager::last_page() const {
  report_page probe;
  // Asks for zero bytes: only the size or the error is wanted.
  read_span(path_, 0, 0, probe);
  if (!probe.error.empty()) return probe;
  return page_before(probe.file_size);
}
