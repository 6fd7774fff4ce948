// Reads a report a page at a time, so that a view of a report of gigabytes
// holds one page of it, never the whole file.
#pragma once

#include <cstdint>
#include <string>

struct report_page {
  std::uint64_t begin = 0;  // byte offset of the page's first character
  std::uint64_t end = 0;    // byte offset just after its last one
  std::uint64_t file_size = 0;
  std::string text;
  std::string error;  // the system's reason when the file cannot be read; text is then empty
};

// Pages hold whole lines: a page that starts at `begin` ends after the last line
// end within `page_bytes` of it (or at `page_bytes` when a line is longer).
class report_pager {
 public:
  explicit report_pager(std::string path, std::uint64_t page_bytes = 256 * 1024);

  // The page that starts at `begin` (clamped to the file).
  report_page page_at(std::uint64_t begin) const;
  // The page that ends where the page starting at `begin` begins; the first page from 0.
  report_page page_before(std::uint64_t begin) const;
  // The page that holds the end of the file.
  report_page last_page() const;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::uint64_t page_bytes_;
};
