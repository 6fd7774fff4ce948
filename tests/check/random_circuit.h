// Seeded generator of random valid circuits in the accepted BLIF subset:
// inputs, outputs, latches and locals; ON-set and OFF-set tables with '-'
// entries, constant and empty tables, outputs reading inputs directly, signals
// read but never defined, and counters whose interesting state lies many
// steps from the initial one. The same seed always gives the same text.
#pragma once

#include <cstdint>
#include <string>

namespace reference {

std::string random_blif(std::uint32_t seed);

}  // namespace reference
