#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/engine_registry.h"
#include "check/checks.h"

// The K-th (from 1) of N shares of a run's (file, output, check) list.
struct batch_shard {
  long index = 1;
  long count = 1;
};

// Options of the batch program, quorvane-check.
struct batch_options {
  std::vector<std::string> files;    // the BLIF files, checked in this order
  std::string file;                  // the one being checked (the first after parsing)
  std::vector<std::string> outputs;  // empty: every output, in output order
  std::vector<check_kind> checks;    // in the order asked, each once
  bool json = false;                 // one JSON object per line instead of text
  std::optional<std::string> report_dir;  // one report per output and check there
  std::optional<std::string> vcd_dir;     // the first witness of each check there, as a VCD
  // For AIGER circuits: each failing always-false check's witness there, in the AIGER format.
  std::optional<std::string> aiger_witness_dir;
  bool quiet = false;                // no notes (nor traces) on the error stream
  bool trace_inputs = false;         // the engine's traces on the error stream
  const engine_entry* engine = &engine_named("auto");
  bool progress = true;              // the progress line, when the error stream is a terminal
  std::optional<double> time_limit;  // seconds allowed to each check
  long max_cases = 0;                // a check ends after this many case blocks; 0: no limit
  std::uint64_t memory_limit = 0;    // bytes the process may hold during a check; 0: no limit
  std::uint64_t max_report_size = 0; // bytes a report may reach; 0: no limit
  // Set (from a signal handler) to stop the running check and the run.
  const std::atomic<bool>* stop = nullptr;
  // The progress line shows when the error stream is a terminal; tests set
  // these to see it on a string stream and on quick checks.
  bool progress_on_any_stream = false;
  std::chrono::milliseconds progress_delay{1000};  // a check's time before its first progress line
  unsigned jobs = 0;                   // processors to use; 0: every processor of the machine
  // With several processors, a check (not the first of its block) still running after this
  // long lets an idle worker take half of the block's checks not yet started, reading the
  // circuit again (batch_jobs.h); 0: at once (tests).
  std::chrono::milliseconds split_after{1000};
  std::optional<batch_shard> shard;    // only this share of the run's checks
};

enum class batch_request { run, help, version, list_engines, usage_error };

struct batch_parse_result {
  batch_request request = batch_request::run;
  batch_options options;
  std::string error;  // for usage_error
};

// Parses the arguments after the program name. Options and the file may come
// in any order; "--" ends the options. Long options take their value as the
// next argument or after "=".
batch_parse_result parse_batch_options(const std::vector<std::string>& args);

// "K/N" with 1 <= K <= N; nothing otherwise.
std::optional<batch_shard> parse_shard(const std::string& text);

// The checks run when no -c option is given: the four forward checks and the
// backward one.
std::vector<check_kind> default_batch_checks();

// The manual page printed by --help.
std::string batch_help_text();
// One line per engine of the registry: its name, a tab, what it gives.
std::string engine_list_text();
