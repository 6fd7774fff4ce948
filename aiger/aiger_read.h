// The AIGER reader: the text of an AIGER 1.9 file, ASCII or binary, read into a circuit.
// The one read entry (blif/circuit_reading.h) calls it for a text that looks_like_aiger().
#pragma once

#include <ostream>
#include <string>

#include "aiger/aiger_parse.h"
#include "diag/diag_sink.h"
#include "netlist/loaded_circuit.h"

// Reads the circuit in `text`; `file_name` names the file in located messages
// ("FILE:LINE: ..." or "FILE: byte N: ..."). A one-line summary goes to `log`; errors go
// through `diag`, which the circuit keeps reporting to, so it must outlive it. On success the
// circuit owns its declarations and automaton (not yet sorted); on any failure it is empty
// and the reason was reported, running out of memory among them.
loaded_circuit read_aiger_text(const std::string& text, const std::string& file_name,
                               std::ostream& log, const diag_sink& diag = default_diag_sink());
