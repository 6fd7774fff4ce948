/*
 * Turns a run of the circuit into witness text, and saves text to a file. The circuit keeps its
 * inputs and outputs sorted by name, so aiger_numbering is used to get back to the file's own
 * order. The two functions share no state.
 */
#include "aiger/aiger_witness.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

char shown(std::int8_t value) { return value == 1 ? '1' : '0'; }

}  // namespace

std::string aiger_witness_text(const aiger_numbering& numbering, const circuit_trace& run,
                               long output) {
  if (output < 0 || static_cast<std::size_t>(output) >= numbering.property.size()) return "";
  const auto [kind, index] = numbering.property[static_cast<std::size_t>(output)];
  if (kind != 'b' && numbering.bad_count != 0) return "";
  std::string text = "1\nb" + std::to_string(index) + "\n";
  if (!run.steps.empty()) {
    for (std::int8_t value : run.steps.front().state) text += shown(value);
  }
  text += '\n';
  for (const trace_step& step : run.steps) {
    // For file inputs named b and a the places are 1 and 0, so the line shows inputs[1], then
    // inputs[0].
    for (long place : numbering.input_place) {
      const std::size_t at = static_cast<std::size_t>(place);
      text += shown(at < step.inputs.size() ? step.inputs[at] : 0);
    }
    text += '\n';
  }
  return text + ".\n";
}

std::string write_aiger_witness_file(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    return errno == ELOOP ? "it is a symbolic link, which is never written through"
                          : std::strerror(errno);
  }
  std::size_t written = 0;
  while (written < text.size()) {
    // One call may take only part of the text; the loop resumes after the bytes already written.
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Saved before close(), which may change errno.
      const std::string reason = std::strerror(errno);
      ::close(fd);
      return reason;
    }
    written += static_cast<std::size_t>(n);
  }
  // A delayed write error can first show up here, so closing counts towards success.
  if (::close(fd) != 0) return std::strerror(errno);
  return {};
}
