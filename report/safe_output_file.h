// Files the programs write (the reading log, reports, waveforms) are created
// without following a symbolic link at their path: a link there is removed and a
// fresh file made in its place, so the file it pointed to is never written.
#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

// Creates or empties `path` for writing as above. The descriptor, or -1 with errno set.
int open_output_file(const std::string& path);

// An output stream over such a file. good() is false when it could not be made;
// error() then holds the system's reason, as it does after a failed write.
class safe_output_file : public std::ostream {
 public:
  explicit safe_output_file(const std::string& path);
  ~safe_output_file() override;
  safe_output_file(const safe_output_file&) = delete;
  safe_output_file& operator=(const safe_output_file&) = delete;

  bool is_open() const;
  // Writes what is left and closes; false (with error()) when a byte was lost.
  bool close();
  const std::string& error() const;

 private:
  class buffer;
  std::unique_ptr<buffer> buffer_;
};
