// Fuzz target: any bytes after an AIGER header ("aag " or "aig ", chosen by the first byte)
// through the one read entry: the parser, the circuit built from it, its loop check and its
// netlist. A read may fail; it must never crash, hang, leak or end the process.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "blif/circuit_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string text = (data[0] & 1) != 0 ? "aig " : "aag ";
  text.append(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::ostringstream log;
  std::ostringstream err;
  diag_sink quiet;
  quiet.stream = &err;
  read_circuit(text, "-", log, quiet);
  return 0;
}
