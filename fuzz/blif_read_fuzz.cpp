// Fuzz target: any bytes as a BLIF file, through the rewriting of tools' BLIF
// (models, cells, latch forms), the pre-pass, the grammar, the equations, the
// automaton and its loop detection; fuzz/seeds/blif/ seeds those forms. A read
// may fail; it must never crash, hang, leak or end the process.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "blif/circuit_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::ostringstream log;
  std::ostringstream err;
  diag_sink quiet;
  quiet.stream = &err;
  read_circuit(std::string(reinterpret_cast<const char*>(data), size), "-", log, quiet);
  return 0;
}
