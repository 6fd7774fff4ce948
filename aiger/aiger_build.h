// Builds the circuit of a parsed AIGER file the way every reader does: declarations in the
// sorted layout, one local signal per AND gate with its two-input table, a next-state table
// per latch, each output and each bad-state property a checkable output of the circuit, and
// each invariant constraint a local signal listed in the automaton's constraints.
#pragma once

#include "aiger/aiger_file.h"
#include "diag/diag_sink.h"
#include "netlist/loaded_circuit.h"

// The circuit, its automaton made but not yet sorted (finish_circuit does that). `diag`
// becomes the declarations' sink, so it must outlive the circuit.
loaded_circuit build_aiger_circuit(const aiger_file& file, const diag_sink& diag);
