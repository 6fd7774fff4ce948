/*
 * Opens output files without following a link in the last part of the path, and wraps such a file
 * in an output stream. The stream's nested buffer gathers 16 KiB at a time, keeps the first error
 * and drops text after it. Closing writes the remainder, and its result also sets the stream's
 * state.
 */
#include "report/safe_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int open_output_file(const std::string& path) {
  // A link that comes back between the removal and the creation is removed again;
  // one that keeps coming back is given up on.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != ELOOP) return fd;
    struct stat info {};
    // ELOOP can also come from links in the folders of the path; then there is no link at the path
    // itself to remove, and the error is returned.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      errno = ELOOP;
      return -1;
    }
    // ENOENT means the link has gone in the meantime, which is as good as removing it.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
  }
  errno = ELOOP;
  return -1;
}

class safe_output_file::buffer : public std::streambuf {
 public:
  explicit buffer(const std::string& path) : fd_(open_output_file(path)) {
    if (fd_ < 0) error_ = std::strerror(errno);
    setp(data_, data_ + sizeof data_);
  }
  ~buffer() override { close(); }

  bool is_open() const { return fd_ >= 0; }
  const std::string& error() const { return error_; }

  bool close() {
    // A second close returns the outcome of the first, as does a close after a failed open.
    if (fd_ < 0) return error_.empty();
    write_out();
    if (::close(fd_) != 0 && error_.empty()) error_ = std::strerror(errno);
    fd_ = -1;
    return error_.empty();
  }

 protected:
  int overflow(int c) override {
    if (!write_out()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return write_out() ? 0 : -1; }

 private:
  bool write_out() {
    const char* next = pbase();
    const char* end = pptr();
    // The buffer is emptied before the checks, so after a failure it does not keep text that
    // cannot be written.
    setp(data_, data_ + sizeof data_);
    if (fd_ < 0 || !error_.empty()) return false;
    while (next < end) {
      const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(end - next));
      if (written < 0) {
        if (errno == EINTR) continue;
        error_ = std::strerror(errno);
        return false;
      }
      next += written;
    }
    return true;
  }

  int fd_;
  std::string error_;
  char data_[1 << 14];
};

safe_output_file::safe_output_file(const std::string& path)
    : std::ostream(nullptr), buffer_(std::make_unique<buffer>(path)) {
  // The base is built before buffer_ exists, so it starts with a null buffer and badbit set; rdbuf
  // clears that state, and the next line sets it again if the open failed.
  rdbuf(buffer_.get());
  if (!buffer_->is_open()) setstate(std::ios::badbit);
}

safe_output_file::~safe_output_file() { buffer_->close(); }

bool safe_output_file::is_open() const { return buffer_->is_open(); }

bool safe_output_file::close() {
  const bool ok = buffer_->close();
  if (!ok) setstate(std::ios::badbit);
  return ok;
}

const std::string& safe_output_file::error() const { return buffer_->error(); }
