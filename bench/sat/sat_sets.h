// The SAT engine against the peer's property-directed reachability on two sets of circuits:
// the six large ISCAS'89 circuits (every output always-true and always-false) and the
// HWMCC'24 AIGER files (every bad-state output; ours reads them as they are, the peer with
// `read_aiger; fold`, its constraints folded into the properties). Per set: properties each
// side decided within the same limit, verdicts that differ, and the processor-time ratio over
// the circuits both decided completely.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "automaton/property.h"

namespace sat_sets {

// Our verdicts on every output for the kinds asked, one letter per kind ('H' holds, 'F'
// fails, '?' unknown), with the time they took and the proof engine's counts.
struct our_side {
  bool read = false;
  std::map<std::string, std::string> letters;  // by output name
  std::vector<std::string> names;              // outputs in the circuit's order
  long solved = 0, properties = 0;
  double seconds = 0, cpu_seconds = 0;         // reading the circuit included
  long sat_calls = 0, lemmas = 0;
  std::string bugs;                            // internal errors the engine reported
};

// One engine answers every question of the circuit at `path`, all within the limit.
our_side run_ours(const std::string& path, const std::vector<property_kind>& kinds,
                  int limit_seconds);

// Both return 0 when every verdict both gave agrees.
int compare_large_iscas(const std::string& folder, int limit_seconds);
int compare_aiger(const std::string& folder, int limit_seconds);
// Our side alone on one circuit (always-false on every output of an AIGER file, always-true
// and always-false otherwise): verdicts, processor time and the proof engine's solver calls.
int run_file(const std::string& path, int limit_seconds);

}  // namespace sat_sets
