// Reads the text of an AIGER 1.9 file, ASCII ("aag") or binary ("aig"), into an aiger_file,
// checking that every literal is in range and every variable is defined once. Justice and
// fairness properties are refused; no circuit is built here.
#pragma once

#include <cstddef>
#include <string>

#include "aiger/aiger_file.h"

// Where a refused file went wrong: a line of the text (from 1), a byte offset in the binary
// AND section, or (line 0, no byte) the file as a whole.
struct aiger_parse_error {
  long line = 0;
  bool at_byte = false;
  std::size_t byte = 0;
  std::string text;
};

struct aiger_parse_result {
  bool ok = false;
  aiger_file file;
  aiger_parse_error error;  // when !ok
};

// True when `text` starts as an AIGER file does: "aag " or "aig ".
bool looks_like_aiger(const std::string& text);

aiger_parse_result parse_aiger(const std::string& text);
