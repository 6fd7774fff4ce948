/*
 * Loads a BLIF source whole into one string, then normalizes, pre-parses and parses that string
 * into a circuit. The file and stream entries both end in read_blif_text, which alone fixes the
 * order of those steps. Loading keeps a failure as a reason inside blif_source; read_blif_file
 * turns it into an alert and an empty circuit.
 */
#include "blif/blif_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <new>
#include <sstream>

#include "blif/blif_lexer.h"
#include "blif/blif_messages.h"
#include "blif/blif_normalize.h"

namespace {

std::string system_reason(int error) { return std::strerror(error); }

// The rest of what `fd` gives, read in large blocks: a pipe or a FIFO is read
// once, to its end.
bool read_all(int fd, std::string& text, std::string& reason) {
  char block[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got == 0) return true;
    if (got < 0) {
      // A signal that interrupts the read before any byte arrives is no failure; the same read is
      // tried again.
      if (errno == EINTR) continue;
      reason = system_reason(errno);
      return false;
    }
    text.append(block, static_cast<std::size_t>(got));
  }
}

}  // namespace

bool names_standard_input(const std::string& path) {
  return path == "-" || path == "/dev/stdin" || path == "/dev/fd/0" || path == "/proc/self/fd/0";
}

blif_source load_blif_source(const std::string& path) {
  blif_source source;
  if (path == "-") {
    source.ok = read_all(STDIN_FILENO, source.text, source.reason);
    return source;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    source.reason = system_reason(errno);
    return source;
  }
  struct stat info {};
  // A read-only open succeeds on a directory, so the refusal has to come here, with the reason set
  // by hand.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    source.reason = system_reason(EISDIR);
  } else {
    // Growing the text can throw; the descriptor is closed before the exception goes on to the
    // caller.
    try {
      source.ok = read_all(fd, source.text, source.reason);
    } catch (...) {
      ::close(fd);
      throw;
    }
  }
  ::close(fd);
  return source;
}

blif_circuit read_blif_text(const std::string& text, const std::string& file_name,
                            std::ostream& log, const diag_sink& diag) {
  try {
    class_blif_parser reader;
    reader.diagnostics = &diag;
    reader.file_name = file_name;
    const blif_normal_text normal = normalize_blif(text, file_name, log, diag);
    if (normal.refused) return blif_circuit();
    // The pre-pass and the scanner must run over the same string. The normalized copy is used only
    // if something was rewritten, and only then does the parser get normal.origin.
    const std::string& read = normal.rewritten ? normal.text : text;
    if (normal.rewritten) reader.line_origin = &normal.origin;
    reader.preparse_text(read);
    std::istringstream tokens(read);
    blif_scanner lexer(&tokens, &log);
    reader.lexer = &lexer;
    if (reader.parse(log, 0) != 0) return blif_circuit();
    return reader.release_circuit();
  } catch (const std::bad_alloc&) {
    diag.alert(std::string(blif_msg::out_of_memory) + "\n --> File: \"" + file_name + "\"");
    return blif_circuit();
  }
}

blif_circuit read_blif_file(const std::string& path, std::ostream& log, const diag_sink& diag) {
  blif_source source;
  try {
    source = load_blif_source(path);
  } catch (const std::bad_alloc&) {
    // The assignment never took place, so `ok` is still false and the branch below reports this
    // reason.
    source.reason = system_reason(ENOMEM);
  }
  if (!source.ok) {
    diag.alert(blif_msg::file_error(path) + "\n --> " + source.reason);
    return blif_circuit();
  }
  return read_blif_text(source.text, path, log, diag);
}

blif_circuit read_blif_stream(std::istream& in, std::ostream& log, const diag_sink& diag) {
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return read_blif_text(text, "-", log, diag);
}
