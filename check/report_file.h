// The result file as a stream buffer over a file descriptor. It keeps the
// system's reason for the first failed open or write (a full disk, an I/O
// error), which a file stream would lose, and drops everything after it.
#pragma once

#include <streambuf>
#include <string>
#include <vector>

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
  // Empty while every open and write succeeded; otherwise the system's reason.
  const std::string& error() const { return error_; }

 protected:
  int overflow(int c) override;
  int sync() override;

 private:
  bool write_out();
  void fail(int error_number);

  int fd_ = -1;
  std::vector<char> buffer_;
  std::string error_;
};
