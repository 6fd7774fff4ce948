// Witness runs as value change dump files, the format waveform viewers open.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "automaton/trace.h"

class sequential_netlist;

// The signals of a run, in the orders of a circuit_trace's vectors.
struct trace_signals {
  std::vector<std::string> inputs;
  std::vector<std::string> latches;  // the latch outputs (the state), in latch order
  std::vector<std::string> outputs;
  // Signals read but never defined (the netlist's free signals), shown with the inputs:
  // a run chooses their values as it chooses the inputs'.
  std::vector<std::string> free;
};

trace_signals trace_signals_of(const sequential_netlist& netlist);

// Writes `trace` as one module named after `circuit` (characters other than
// letters and digits become "_") with a clock and three scopes,
// inputs (the free signals after the primary inputs), latches and outputs. Step k
// starts at time 10k with the clock low: its inputs, and the outputs that they and its
// state give, change then. The clock rises at 10k + 5 and the latches take the next
// state at that edge, as flip-flops do; after the last step they keep their values (the
// run does not say the next state). Step 0's state shows from time 0. A signal without
// a value is x.
void write_vcd(std::ostream& out, const std::string& circuit, const trace_signals& signals,
               const circuit_trace& trace);

// The same into the file `path`; the system's reason when it cannot be
// written in full, empty on success.
std::string write_vcd_file(const std::string& path, const std::string& circuit,
                           const trace_signals& signals, const circuit_trace& trace);
