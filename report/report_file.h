// The result file as a stream buffer over a file descriptor. It keeps the
// system's reason for the first failed open or write (a full disk, an I/O
// error), which a file stream would lose, and drops everything after it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>

class report_file_buffer : public std::streambuf {
 public:
  report_file_buffer();
  ~report_file_buffer() override;
  report_file_buffer(const report_file_buffer&) = delete;
  report_file_buffer& operator=(const report_file_buffer&) = delete;

  // Creates or empties `path` for writing.
  bool open(const std::string& path);
  // Writes what is left and closes; true when every byte reached the file.
  bool close();
  bool is_open() const { return fd_ >= 0; }
  // Bytes put into the report so far: those handed to the file and those still buffered.
  std::uint64_t size() const { return handed_ + static_cast<std::uint64_t>(pptr() - pbase()); }
  // Empty while every open and write succeeded; otherwise the system's reason.
  const std::string& error() const { return error_; }
  // Marks the text put so far as whole lines: seal_open_reports writes up to here.
  void mark_line_end() {
    committed_.store(static_cast<std::size_t>(pptr() - pbase()), std::memory_order_release);
  }

 protected:
  int overflow(int c) override;
  int sync() override;

 private:
  bool write_out();
  bool write_bytes(const char* next, const char* end);
  void fail(int error_number);
  friend void seal_open_reports();

  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;  // left uninitialised: a report often writes a few lines
  std::string error_;
  std::uint64_t handed_ = 0;  // bytes written out (or dropped after a failure) since open
  std::atomic<std::size_t> committed_{0};  // bytes of whole lines at the buffer's start
  char last_written_ = '\n';             // the last byte that reached the file
  bool ends_interrupted_ = false;          // the file already ends with INTERRUPTED
};

// For a program that must end while a check is inside one long step: writes
// the whole lines waiting in every open report, then a line INTERRUPTED, and
// drops every later write, so that each report ends with that line. Callable
// from any thread; the caller then ends the process.
void seal_open_reports();
