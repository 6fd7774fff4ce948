// The one entry that gives the engines a circuit: the text read as AIGER when it starts
// as an AIGER file does ("aag "/"aig "), as BLIF otherwise, its equations sorted, and a circuit whose tables read each other in a loop
// refused. The window, the batch program, the benchmarks, the test helpers and
// the fuzz targets all read circuits through here.
#pragma once

#include <ostream>
#include <string>

#include "blif/blif_parser.h"
#include "diag/diag_sink.h"

struct circuit_reading {
  // Read, sorted and free of combinational loops, with its netlist made; empty (not ok())
  // otherwise.
  blif_circuit circuit;
  // For a circuit refused for a loop, the message that names the signals of one loop:
  // "ERROR DEPENDANCE LOOP DETECTED!\nloop: a -> b -> a". Empty otherwise: a text the
  // reader refused was reported through its sink.
  std::string loop_message;

  bool ok() const { return circuit.ok(); }
};

// What every reader does last with the automaton it made: sorts its equations, refuses a
// combinational loop, and makes the netlist.
circuit_reading finish_circuit(blif_circuit read);

// Reads the circuit in `text` as read_aiger_text or read_blif_text does (`file_name` in located
// messages, the scanner's characters to `log`, errors through `diag`), then sorts it.
circuit_reading read_circuit(const std::string& text, const std::string& file_name,
                             std::ostream& log, const diag_sink& diag = default_diag_sink());

// The same from the file at `path` ("-": standard input), as read_blif_file reads it:
// a file that cannot be read is reported the same way whatever its format.
circuit_reading read_circuit_file(const std::string& path, std::ostream& log,
                                  const diag_sink& diag = default_diag_sink());
