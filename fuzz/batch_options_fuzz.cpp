// Fuzz target: the command line of the batch program and the JSON strings of
// its output lines. The bytes are split at NUL bytes into arguments and parsed;
// a parse never throws, a run names at least one file and one check, and a
// usage error says why. Every argument is also written as a JSON string
// literal, which must decode back to the argument. A difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_run.h"

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes a JSON string literal; false when it is not one. Bytes from 0x80 on
// pass through, as in the programs' output.
bool decode_json_string(const std::string& literal, std::string& text) {
  if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') return false;
  text.clear();
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(literal[i]);
    if (c < 0x20 || c == '"') return false;
    if (c != '\\') {
      text += static_cast<char>(c);
      continue;
    }
    if (++i + 1 >= literal.size()) return false;
    switch (literal[i]) {
      case '"': text += '"'; break;
      case '\\': text += '\\'; break;
      case '/': text += '/'; break;
      case 'b': text += '\b'; break;
      case 'f': text += '\f'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 't': text += '\t'; break;
      case 'u': {
        if (i + 4 > literal.size() - 2) return false;
        int code = 0;
        for (int k = 1; k <= 4; ++k) {
          const int d = hex_digit(literal[i + static_cast<std::size_t>(k)]);
          if (d < 0) return false;
          code = code * 16 + d;
        }
        if (code >= 0x80) return false;  // the programs escape control characters only
        text += static_cast<char>(code);
        i += 4;
        break;
      }
      default: return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  const batch_parse_result parsed = parse_batch_options(args);
  switch (parsed.request) {
    case batch_request::run:
      if (parsed.options.files.empty() || parsed.options.checks.empty()) std::abort();
      if (parsed.options.file != parsed.options.files.front()) std::abort();
      break;
    case batch_request::usage_error:
      if (parsed.error.empty()) std::abort();
      break;
    case batch_request::help:
    case batch_request::version:
    case batch_request::list_engines:
      break;
  }
  for (const std::string& arg : args) {
    std::string back;
    if (!decode_json_string(json_string(arg), back) || back != arg) std::abort();
  }
  return 0;
}
