// Reading the circuits the engine benchmarks measure: quietly, and only those
// without a combinational loop.
#pragma once

#include <sstream>
#include <string>

#include "automaton/b_automaton.h"
#include "blif/circuit_reading.h"
#include "diag/diag_sink.h"

namespace bench_circuits {

// Where the circuits measured here report: a quiet sink whose errors go nowhere.
inline const diag_sink& silent_sink() {
  static std::ostringstream nowhere;
  static const diag_sink sink = [] {
    diag_sink silent;
    silent.stream = &nowhere;
    silent.quiet = true;
    return silent;
  }();
  return sink;
}

// The circuit at `path`, sorted; empty when it cannot be read or has a loop.
inline blif_circuit load(const std::string& path) {
  std::ostringstream log;
  return read_circuit_file(path, log, silent_sink()).circuit;
}

}  // namespace bench_circuits
