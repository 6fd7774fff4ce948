// Fuzz target: any bytes as a BLIF file read through the one read entry as the
// programs call it, from a path: the file is read once into memory, then the
// pre-pass, the grammar, the equations and the automaton run over it, and a
// circuit read is sorted as the programs sort it. A read may fail; it must
// never crash, hang, leak or end the process.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "blif/circuit_reading.h"

namespace {

// One file per process, rewritten for every input.
const std::string& input_path() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/quorvane-fuzz-" +
           std::to_string(getpid()) + ".blif";
  }();
  return path;
}

bool write_input(const std::uint8_t* data, std::size_t size) {
  const int fd = ::open(input_path().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return done == size;
}

struct remove_at_exit {
  ~remove_at_exit() { std::remove(input_path().c_str()); }
} cleanup;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!write_input(data, size)) std::abort();  // the machine, not the reader
  std::ostringstream log;
  std::ostringstream err;
  diag_sink quiet;
  quiet.stream = &err;
  read_circuit_file(input_path(), log, quiet);
  return 0;
}
