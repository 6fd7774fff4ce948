/*
 * Collects report text in a 64 KiB buffer and writes it to a descriptor when the buffer fills, on
 * a flush and on close. Open buffers are listed under one mutex, which lets another thread seal
 * them: the seal writes the marked whole lines and a closing INTERRUPTED line, and text flushed
 * later is discarded. Buffered text must be marked at its line ends to be part of what the seal
 * writes. The first error is kept, and later text is dropped until the next open.
 */
#include "report/report_file.h"

#include "report/safe_output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr std::size_t buffer_size = 1 << 16;
constexpr char interrupted_line[] = "INTERRUPTED\n";

// The reports open in the process. The mutex also orders every write to a
// report file against seal_open_reports.
std::mutex open_reports_mutex;
std::vector<report_file_buffer*> open_reports;
bool sealed = false;

bool ends_with_interrupted(const char* begin, const char* end) {
  // The terminating zero is not counted, so n is 12: eleven letters and the line end.
  const std::size_t n = sizeof interrupted_line - 1;
  return static_cast<std::size_t>(end - begin) >= n &&
         std::equal(end - n, end, interrupted_line);
}
}  // namespace

report_file_buffer::report_file_buffer() : buffer_(new char[buffer_size]) {
  setp(buffer_.get(), buffer_.get() + buffer_size);
}

report_file_buffer::~report_file_buffer() { close(); }

bool report_file_buffer::open(const std::string& path) {
  close();
  error_.clear();
  fd_ = open_output_file(path);
  if (fd_ < 0) {
    fail(errno);
    return false;
  }
  last_written_ = '\n';
  ends_interrupted_ = false;
  handed_ = 0;
  std::lock_guard<std::mutex> lock(open_reports_mutex);
  open_reports.push_back(this);
  return true;
}

bool report_file_buffer::close() {
  if (fd_ < 0) return error_.empty();
  write_out();
  // write_out locks this non-recursive mutex itself, so it must have returned before the lock is
  // taken here.
  std::lock_guard<std::mutex> lock(open_reports_mutex);
  open_reports.erase(std::find(open_reports.begin(), open_reports.end(), this));
  if (::close(fd_) != 0 && error_.empty()) fail(errno);
  fd_ = -1;
  return error_.empty();
}

void report_file_buffer::fail(int error_number) {
  if (error_.empty()) error_ = std::strerror(error_number);
}

bool report_file_buffer::write_out() {
  std::lock_guard<std::mutex> lock(open_reports_mutex);
  const char* next = pbase();
  const char* end = pptr();
  handed_ += static_cast<std::uint64_t>(end - next);
  setp(buffer_.get(), buffer_.get() + buffer_size);
  // The mark counts from the buffer's start, which is free again; an old mark would make the seal
  // write these lines twice.
  committed_.store(0, std::memory_order_relaxed);
  // A sealed report already ends with INTERRUPTED: the program is ending.
  if (sealed) return true;
  return write_bytes(next, end);
}

bool report_file_buffer::write_bytes(const char* next, const char* end) {
  // After a failure (or without a file) the text is dropped: the report is lost anyway.
  if (fd_ < 0 || !error_.empty()) return false;
  if (next == end) return true;
  ends_interrupted_ = ends_with_interrupted(next, end);
  last_written_ = end[-1];
  while (next < end) {
    const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(end - next));
    if (written < 0) {
      // A signal arrived before any byte was taken, so the same bytes are tried again.
      if (errno == EINTR) continue;
      fail(errno);
      return false;
    }
    next += written;
  }
  return true;
}

int report_file_buffer::overflow(int c) {
  if (!write_out()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int report_file_buffer::sync() { return write_out() ? 0 : -1; }

void seal_open_reports() {
  std::lock_guard<std::mutex> lock(open_reports_mutex);
  if (sealed) return;
  sealed = true;
  for (report_file_buffer* report : open_reports) {
    const char* start = report->buffer_.get();
    report->write_bytes(start, start + report->committed_.load(std::memory_order_acquire));
    if (report->ends_interrupted_) continue;
    static const char line_end = '\n';
    // A full buffer may have been written out in mid-line; ending that line first puts INTERRUPTED
    // on a line of its own.
    if (report->last_written_ != '\n') report->write_bytes(&line_end, &line_end + 1);
    report->write_bytes(interrupted_line, interrupted_line + sizeof interrupted_line - 1);
  }
}
