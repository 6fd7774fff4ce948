// Replay of a witness run through the netlist's concrete evaluation: every engine's run is
// checked here before a user sees it, and the runs made from input choices alone are
// completed here.
#pragma once

#include <string>

#include "automaton/trace.h"

class sequential_netlist;

// Recomputes every state and output of `trace` from the initial state and the inputs (and
// free signals) alone. Returns an empty string when the recomputed values equal those in the
// trace and every step keeps every constraint of the circuit, otherwise what differs or which
// constraint a step breaks (first fault only). A latch that may start with either value
// starts with the value the first step's state gives it. A trace is only reported to a user
// once this says it is a real run of the circuit.
std::string replay_trace(const sequential_netlist& netlist, const circuit_trace& trace);

// Fills the states and outputs of `trace` from its inputs, as replay_trace computes them.
// A latch that may start with either value keeps the value the first step's state gives it
// when that state is given in full (0 otherwise).
void complete_trace(const sequential_netlist& netlist, circuit_trace& trace);
