// The random circuits a differential test runs on: seeds 1..count in the
// suite, or the range that scripts/differential.sh hands over in
// QUORVANE_DIFFERENTIAL_SEEDS ("FIRST:COUNT") for its longer runs.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

namespace check_testing {

struct seed_range {
  std::uint32_t first = 1;
  std::uint32_t count = 0;
  std::uint32_t end() const { return first + count; }
};

inline seed_range differential_seeds(std::uint32_t suite_count) {
  seed_range range{1, suite_count};
  const char* given = std::getenv("QUORVANE_DIFFERENTIAL_SEEDS");
  if (given == nullptr) return range;
  const std::string text = given;
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return range;
  range.first = static_cast<std::uint32_t>(std::strtoul(text.substr(0, colon).c_str(), nullptr, 10));
  range.count = static_cast<std::uint32_t>(std::strtoul(text.substr(colon + 1).c_str(), nullptr, 10));
  return range;
}

}  // namespace check_testing
