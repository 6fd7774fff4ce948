// Loads BLIF text through the reader, as the window does, for the check tests.
#pragma once

#include <string>

#include "blif/blif_parser.h"

namespace check_testing {

// The circuit read from `text`, dated; empty (not ok()) when the reader refused
// it or it holds a combinational loop. The reader's messages go to `messages`
// when it is given.
blif_circuit load_blif_text(const std::string& text, std::string* messages = nullptr);

// Discards what is written on the error stream while it lives (the exhaustive
// checks trace every step there).
class quiet_error_stream {
 public:
  quiet_error_stream();
  ~quiet_error_stream();
  quiet_error_stream(const quiet_error_stream&) = delete;
  quiet_error_stream& operator=(const quiet_error_stream&) = delete;

 private:
  std::streambuf* saved;
};

std::string read_file(const std::string& path);

}  // namespace check_testing
