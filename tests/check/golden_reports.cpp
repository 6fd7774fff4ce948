/*
 * Builds the corpus of labelled circuits from files and from the seeded generator, and turns a
 * circuit into a transcript and a text into a digest. The corpus decides for each circuit whether
 * the exhaustive checks run, and the transcript follows that flag. Everything that varies between
 * runs, such as elapsed time and the process number in the file name, has to stay out of the
 * transcript, since one changed byte changes the digest.
 */
#include "golden_reports.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <list>

#include "app/verdicts.h"
#include "check/checks.h"
#include "circuit_loader.h"
#include "random_circuit.h"
#include "reference_model.h"
#include "check/check_facts.h"

namespace check_testing {

namespace {

// Seeds 1 to 300 give the labels "random/1" to "random/300". Another count needs the digests
// recorded again, because the test also compares the number of circuits.
constexpr std::uint32_t random_circuits = 300;
// As in the differential test: above this many path extensions the exhaustive
// checks are left out of a random circuit.
constexpr long exhaustive_path_bound = 400;

// The file name has no ".blif" suffix and doubles as the label in the corpus.
struct benchmark_entry {
  const char* file;  // under the circuits folder
  bool exhaustive;
};

// Circuits whose seven checks (five for those marked false) on every output
// finish within a second or so.
const benchmark_entry quick_benchmarks[] = {
    {"iscas89/s27", true},   {"iscas89/s298", false}, {"iscas89/s386", false},
    {"mcnc/bbara", true},    {"mcnc/bbtas", true},    {"mcnc/beecount", true},
    {"mcnc/dk15", true},     {"mcnc/dk17", true},     {"mcnc/dk27", true},
    {"mcnc/dk512", true},    {"mcnc/ex4", true},      {"mcnc/ex5", true},
    {"mcnc/ex7", true},      {"mcnc/lion", true},     {"mcnc/lion9", true},
    {"mcnc/mc", true},       {"mcnc/modulo12", true}, {"mcnc/s8", true},
    {"mcnc/shiftreg", true}, {"mcnc/train4", true},   {"mcnc/train11", true},
};

// Reports of millions of lines: s208's always-false report alone has 1.29 M.
const benchmark_entry long_benchmarks[] = {
    {"iscas89/s208", false}, {"iscas89/s510", false}, {"iscas89/s1488", false},
    {"mcnc/cse", true},      {"mcnc/keyb", true},     {"mcnc/opus", true},
};

const char* const examples[] = {"arbiter", "code_lock", "mod5_counter", "traffic_light"};

// Text that the reference cannot parse also gives false, which leaves the exhaustive checks out.
bool few_simple_paths(const std::string& blif) {
  reference::circuit c;
  std::string error;
  if (!reference::parse_blif(blif, c, error)) return false;
  return reference::machine(c).simple_path_bound(exhaustive_path_bound) < exhaustive_path_bound;
}

// Keeps a verdict message on a single line of the transcript.
std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

}  // namespace

std::vector<golden_circuit> golden_corpus(bool extended) {
  std::vector<golden_circuit> corpus;
  for (const char* name : examples)
    corpus.push_back({std::string("examples/") + name,
                      read_file(std::string(QUORVANE_EXAMPLES_DIR) + "/" + name + ".blif"), true});
  for (const benchmark_entry& b : quick_benchmarks)
    corpus.push_back({b.file, read_file(std::string(QUORVANE_CIRCUITS_DIR) + "/" + b.file + ".blif"),
                      b.exhaustive});
  // The long circuits only add entries; the others keep their labels and texts, so their digests
  // are the same either way.
  if (extended) {
    for (const benchmark_entry& b : long_benchmarks)
      corpus.push_back({b.file,
                        read_file(std::string(QUORVANE_CIRCUITS_DIR) + "/" + b.file + ".blif"),
                        b.exhaustive});
  }
  for (std::uint32_t seed = 1; seed <= random_circuits; ++seed) {
    std::string blif = reference::random_blif(seed);
    // Has to be worked out before the text is moved into the corpus entry.
    bool exhaustive = few_simple_paths(blif);
    corpus.push_back({"random/" + std::to_string(seed), std::move(blif), exhaustive});
  }
  return corpus;
}

// Only the run of digits right after the marker is replaced, so "IN 107 SECONDS" becomes "IN #
// SECONDS". If no digit follows, "#" is inserted.
std::string mask_elapsed_seconds(std::string report) {
  const std::string before = "EXPLORATION TERMINATED IN ";
  for (size_t at = report.find(before); at != std::string::npos;
       at = report.find(before, at + 1)) {
    size_t digits = at + before.size();
    size_t end = digits;
    while (end < report.size() && report[end] >= '0' && report[end] <= '9') ++end;
    // The marker at `at` is untouched, so resuming the search at at + 1 stays correct when the
    // text shrinks.
    report.replace(digits, end - digits, "#");
  }
  return report;
}

std::string golden_transcript(const golden_circuit& circuit, const std::string& work_dir) {
  std::string messages;
  blif_circuit loaded = load_blif_text(circuit.blif, &messages);
  // A refused circuit still yields a text, so the refusal and its message are part of the digest.
  if (!loaded.ok()) return "not read: " + messages;
  b_automaton* automaton = loaded.automaton.get();
  std::list<std::string> outputs;
  for (int k = 0; k < automaton->nb_outputs(); ++k) outputs.push_back(automaton->nom_output(k));
  // Named after the process: other runs of this test may share the folder.
  std::string rst = work_dir + "/golden_" + std::to_string(getpid()) + ".rst";
  for (char& c : rst)
    if (c == ' ') c = '_';

  std::string transcript;
  for (int k = 0; k < automaton->nb_outputs(); ++k) {
    const std::string output = automaton->nom_output(k);
    for (const check_facts& facts : all_check_facts) {
    const check_kind kind = facts.kind;
      if (facts.exhaustive && !circuit.exhaustive) continue;
      // Without this, a check that wrote no report would be given the one left by the check before
      // it.
      std::remove(rst.c_str());
      const check_result result = run_property_check(kind, rst, automaton, outputs, k);
      transcript += output + " " + check_option_name(kind) + ": ";
      // The constant "R" is passed instead of rst, whose process number differs from run to run.
      transcript += one_line(verdict_message(kind, result.verdict == verdict_kind::holds, output,
                                             "R", result.report_written));
      transcript += "\n";
      transcript += mask_elapsed_seconds(read_file(rst));
    }
  }
  std::remove(rst.c_str());
  return transcript;
}

std::string golden_digest(const std::string& text) {
  // Start value of the hash, and so the digest of an empty text: cbf29ce484222325.
  std::uint64_t h = 14695981039346656037ULL;
  // The bytes are taken as unsigned so that values from 128 up are not sign-extended before the
  // XOR. The product wraps modulo 2^64.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  // Sixteen digits, padded with zeros on the left, and the terminating null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

}  // namespace check_testing
