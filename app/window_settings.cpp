/*
 * Turns the limits the user types into numbers, and sizes back into short text. read_limits takes
 * a blank field as no bound and hands the others to parse_seconds or parse_size; one bad field
 * fails the whole reading. default_window_settings goes the other way, writing its sizes with
 * size_text in a form that parse_size reads back.
 */
#include "app/window_settings.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <limits>

namespace {

std::string trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// The place of a letter gives its power of 1024: M, at index 1, stands for a shift of 20 bits.
constexpr const char units[] = "KMGT";

}  // namespace

std::uint64_t physical_memory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

window_settings default_window_settings(std::uint64_t report_default) {
  window_settings settings;
  // Three quarters of the memory leaves the rest of the machine room to work.
  const std::uint64_t memory = physical_memory() / 4 * 3;
  // Rounded down to whole mebibytes so that the field reads short.
  const std::uint64_t mebibyte = std::uint64_t{1} << 20;
  // With 16 GiB of memory the field reads "12G". When the memory is unknown it stays empty, which
  // means no bound.
  if (memory >= mebibyte) settings.memory_limit = size_text(memory / mebibyte * mebibyte);
  if (report_default > 0) settings.report_limit = size_text(report_default);
  return settings;
}

std::optional<std::uint64_t> parse_size(const std::string& raw) {
  const std::string text = trimmed(raw);
  std::size_t k = 0;
  std::uint64_t value = 0;
  while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) {
    const std::uint64_t digit = static_cast<std::uint64_t>(text[k] - '0');
    // Tested before the multiplication, since an unsigned overflow would wrap silently to a small
    // size.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
    ++k;
  }
  if (k == 0) return std::nullopt;
  std::string suffix = trimmed(text.substr(k));
  for (char& c : suffix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  int shift = 0;
  if (!suffix.empty() && suffix != "B") {
    for (int u = 0; units[u] != '\0'; ++u)
      if (suffix[0] == units[u]) shift = 10 * (u + 1);
    // For "512MB" the shift is 20 and the rest is "B". For "1.5G" the digits end at the point,
    // ".5G" starts with no unit letter, the shift stays 0 and the text is refused.
    const std::string rest = suffix.substr(1);
    if (shift == 0 || !(rest.empty() || rest == "B" || rest == "IB")) return std::nullopt;
  }
  // Compares with the largest value whose shift loses no bits: for T that is 16777215, so
  // "16777216T", which is 2^64 bytes, is refused.
  if (value == 0 || value > (std::numeric_limits<std::uint64_t>::max() >> shift)) return std::nullopt;
  return value << shift;
}

std::string size_text(std::uint64_t bytes) {
  int unit = 0;
  // Divides only while nothing is lost: 1610612736 bytes become "1536M", not "1.5G". The test for
  // zero keeps 0 from running through the units and reading "0T".
  while (unit < 4 && bytes != 0 && bytes % 1024 == 0) {
    bytes /= 1024;
    ++unit;
  }
  std::string text = std::to_string(bytes);
  if (unit > 0) text += units[unit - 1];
  return text;
}

std::optional<std::chrono::milliseconds> parse_seconds(const std::string& raw) {
  const std::string text = trimmed(raw);
  if (text.empty()) return std::nullopt;
  std::size_t used = 0;
  double seconds = 0;
  try {
    seconds = std::stod(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // A year is far more than any check is left to run; beyond it the clock would overflow.
  if (used != text.size() || !std::isfinite(seconds) || seconds <= 0 || seconds > 3.2e7)
    return std::nullopt;
  // Rounds up so that a tiny positive time, such as 0.0004 s, gives 1 ms and not a deadline of
  // zero.
  return std::chrono::milliseconds(static_cast<long long>(std::ceil(seconds * 1000)));
}

std::optional<check_limits> read_limits(const window_settings& settings, std::string& error) {
  check_limits limits;
  if (!trimmed(settings.time_limit).empty()) {
    limits.time = parse_seconds(settings.time_limit);
    if (!limits.time) {
      error = "time limit: \"" + settings.time_limit + "\" is not a number of seconds";
      return std::nullopt;
    }
  }
  const std::pair<const std::string*, std::uint64_t*> sizes[] = {
      {&settings.memory_limit, &limits.memory}, {&settings.report_limit, &limits.report}};
  for (const auto& [text, bytes] : sizes) {
    if (trimmed(*text).empty()) continue;
    const std::optional<std::uint64_t> size = parse_size(*text);
    if (!size) {
      // The field at fault is known by the address of its text, as both sizes share this loop.
      error = std::string(text == &settings.memory_limit ? "memory limit" : "report size") +
              ": \"" + *text + "\" is not a size (bytes, or a number with K, M, G or T)";
      return std::nullopt;
    }
    *bytes = *size;
  }
  return limits;
}
