// Seeded generator of random valid circuits in the accepted BLIF subset:
// inputs, outputs, latches and locals; ON-set and OFF-set tables with '-'
// entries, constant and empty tables, outputs reading inputs directly, signals
// read but never defined, and counters whose interesting state lies many
// steps from the initial one. The same seed always gives the same text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace reference {

std::string random_blif(std::uint32_t seed);

// A random circuit with latches that may start with either value and invariant
// constraints, which the BLIF subset cannot say: `blif` is random_blif(seed), with
// the tables of the constraint signals added before its end; `any_start` names
// latches, `constraints` signals that must be 1. Drawn from dice of their own, so
// random_blif(seed) stays as it was; some seeds get neither feature.
struct featured_circuit {
  std::string blif;
  std::vector<std::string> any_start;
  std::vector<std::string> constraints;
};
featured_circuit random_featured_circuit(std::uint32_t seed);

}  // namespace reference
