// Byte-for-byte record of what the checks write: for each circuit of a fixed
// corpus, every check on every output, the report (elapsed seconds masked) and
// the verdict line, folded into one digest per circuit. A change that makes the
// checks faster must leave every digest as it is.
#pragma once

#include <string>
#include <vector>

namespace check_testing {

struct golden_circuit {
  std::string label;  // "examples/arbiter", "mcnc/lion", "random/17", ...
  std::string blif;
  bool exhaustive;    // run the two exhaustive checks (their paths stay few)
};

// The examples, a set of benchmark circuits whose checks all finish quickly and
// a few hundred random circuits. `extended` adds benchmark circuits whose
// reports run to millions of lines, for a manual run.
std::vector<golden_circuit> golden_corpus(bool extended);

// Every report and verdict line of the circuit, in output order then check
// button order, each report preceded by its output, check and verdict line.
// Writes the result files into `work_dir`.
std::string golden_transcript(const golden_circuit& circuit, const std::string& work_dir);

// 64-bit FNV-1a digest of a text, in 16 hexadecimal digits.
std::string golden_digest(const std::string& text);

// Replaces the elapsed seconds of every summary line by "#".
std::string mask_elapsed_seconds(std::string report);

}  // namespace check_testing
