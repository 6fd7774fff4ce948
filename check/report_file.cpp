/*
 * Gathers report text in a 64 KiB buffer that write_out passes to a file descriptor when it fills,
 * on a flush and at close, keeping the first failure's reason until the next open.
 */
#include "check/report_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr std::size_t buffer_size = 1 << 16;
}

report_file_buffer::report_file_buffer() : buffer_(buffer_size) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

report_file_buffer::~report_file_buffer() { close(); }

bool report_file_buffer::open(const std::string& path) {
  close();
  // Cleared after close(), which may itself record a failure of the previous file.
  error_.clear();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) fail(errno);
  return fd_ >= 0;
}

bool report_file_buffer::close() {
  if (fd_ < 0) return error_.empty();
  write_out();
  if (::close(fd_) != 0 && error_.empty()) fail(errno);
  fd_ = -1;
  return error_.empty();
}

void report_file_buffer::fail(int error_number) {
  if (error_.empty()) error_ = std::strerror(error_number);
}

bool report_file_buffer::write_out() {
  const char* next = pbase();
  const char* end = pptr();
  // The put area is emptied before writing; next and end still mark the pending bytes, which
  // nothing overwrites during the loop.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  // After a failure (or without a file) the text is dropped: the report is lost anyway.
  if (fd_ < 0 || !error_.empty()) return false;
  while (next < end) {
    const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(end - next));
    if (written < 0) {
      if (errno == EINTR) continue;
      fail(errno);
      return false;
    }
    // write may accept less than asked: 40000 of 65536 bytes leaves 25536 for the next turn.
    next += written;
  }
  return true;
}

int report_file_buffer::overflow(int c) {
  if (!write_out()) return traits_type::eof();
  // The buffer is empty again here, so c fits; an eof argument asks for the flush alone.
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int report_file_buffer::sync() { return write_out() ? 0 : -1; }
