// The choices of the window that outlive a run: the engine of the checks and
// the bounds of a check, as the user types them. Kept as text so that the
// window shows them as typed; read into numbers when a check starts.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct window_settings {
  std::string engine = "explicit";  // a name of the engine registry
  std::string time_limit;           // seconds; empty for no bound
  std::string memory_limit;         // a size ("6G", "512M", "1048576"); empty for no bound
  std::string report_limit;         // a size; empty for no bound

  bool operator==(const window_settings& other) const {
    return engine == other.engine && time_limit == other.time_limit &&
           memory_limit == other.memory_limit && report_limit == other.report_limit;
  }
  bool operator!=(const window_settings& other) const { return !(*this == other); }
};

// The bounds of one check, read from the settings.
struct check_limits {
  std::optional<std::chrono::milliseconds> time;  // none: no deadline
  std::uint64_t memory = 0;                       // bytes; 0 for no bound
  std::uint64_t report = 0;                       // bytes; 0 for no bound
};

// What a fresh window starts with: state by state, no time bound, three
// quarters of the physical memory, and the report bound of `report_default`.
window_settings default_window_settings(std::uint64_t report_default);

// The report bound a fresh window offers while the engines bring no default of
// their own.
constexpr std::uint64_t fallback_report_limit = std::uint64_t{1} << 30;

// Bytes of physical memory; 0 when the system does not say.
std::uint64_t physical_memory();

// A size: a whole number of bytes, or one followed by K, M, G or T (powers of
// 1024, either case, an optional "B" or "iB" after it). Surrounding blanks are
// allowed. Nothing for anything else, zero or a size that does not fit.
std::optional<std::uint64_t> parse_size(const std::string& text);
// The shortest exact way to write `bytes` in the units parse_size reads ("768M", "1G").
std::string size_text(std::uint64_t bytes);
// Seconds, whole or with a fraction, greater than zero.
std::optional<std::chrono::milliseconds> parse_seconds(const std::string& text);

// The bounds the settings give; nothing, with the reason in `error`, when a
// field holds what is not a number of seconds or a size. The engine name is not
// looked at.
std::optional<check_limits> read_limits(const window_settings& settings, std::string& error);
