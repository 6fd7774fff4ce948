#include "app/byte_size.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// The power of 1024 of a unit letter; -1 for any other character.
int unit_power(char c) {
  switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'k': return 1;
    case 'm': return 2;
    case 'g': return 3;
    case 't': return 4;
    default: return -1;
  }
}

}  // namespace

std::optional<std::uint64_t> parse_byte_size(const std::string& text) {
  // Only digits and one decimal point before the unit: strtod alone would take
  // signs, spaces, exponents and "inf".
  std::size_t at = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      break;
    }
  }
  const std::string number = text.substr(0, at);
  if (number.empty() || number == ".") return std::nullopt;
  std::string unit = text.substr(at);
  int power = 0;
  if (!unit.empty() && unit_power(unit[0]) > 0) {
    power = unit_power(unit[0]);
    unit.erase(0, 1);
  }
  if (unit == "iB" || unit == "B" || unit == "b") unit.clear();
  if (!unit.empty()) return std::nullopt;
  const double bytes = std::strtod(number.c_str(), nullptr) * std::pow(1024.0, power);
  if (!(bytes >= 1) || bytes >= 18446744073709551616.0) return std::nullopt;
  return static_cast<std::uint64_t>(bytes);
}
