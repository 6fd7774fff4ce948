// The SAT engine against the peer's property-directed reachability on two sets of circuits:
// the six large ISCAS'89 circuits (every output always-true and always-false) and the
// HWMCC'24 AIGER files (every bad-state output, after the peer's `read_aiger; fold;
// write_blif`). Per set: properties each side decided within the same limit, verdicts that
// differ, and the processor-time ratio over the circuits both decided completely.
#pragma once

#include <string>

namespace sat_sets {

// Both return 0 when every verdict both gave agrees.
int compare_large_iscas(const std::string& folder, int limit_seconds);
int compare_aiger(const std::string& folder, int limit_seconds);
// Our side alone on one circuit (always-false on every output of an AIGER file, always-true
// and always-false otherwise): verdicts, processor time and the proof engine's solver calls.
int run_file(const std::string& path, int limit_seconds);

}  // namespace sat_sets
