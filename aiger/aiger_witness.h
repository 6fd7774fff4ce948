// Writes a counterexample of a circuit read from an AIGER file in the hardware model checking
// competition's witness format, which any AIGER simulator replays:
//   1            the property fails
//   b3           the bad-state property it is about
//   0101         the latches' initial values, in the file's latch order
//   10           the inputs of each step, in the file's input order, one line per step
//   .
#pragma once

#include <string>

#include "automaton/trace.h"
#include "netlist/loaded_circuit.h"

// The witness that `run` shows for the circuit's output `output` (its place among the
// circuit's outputs). A value the run leaves free is written 0. Empty when the format has no
// number for the output: an output (not a bad-state property) of a file that has bad-state
// properties. A file without them checks its outputs, numbered as bad-state properties.
std::string aiger_witness_text(const aiger_numbering& numbering, const circuit_trace& run,
                               long output);

// Writes `text` to the file at `path`, replacing a file there but never writing through a
// symbolic link (refused). Empty on success, otherwise the system's reason.
std::string write_aiger_witness_file(const std::string& path, const std::string& text);
