// One question answered by an engine made for it alone, on the automaton's netlist (the one
// its reader made, or one made here): for tests and callers that ask a single question.
#pragma once

#include "engine/property_engine.h"
#include "netlist/sequential_netlist.h"

// `make(netlist)` returns the engine; a circuit whose tables read each other in a loop gets
// an unknown verdict with stop_reason::combinational_loop, named after `engine_name`.
template <class Make>
check_result ask_single_question(b_automaton& automaton, const char* engine_name, Make make,
                                 int output_index, property_kind kind,
                                 const run_control& control) {
  check_result result;
  result.engine = engine_name;
  try {
    const automaton_netlist netlist(automaton);
    auto engine = make(*netlist);
    return engine->check(output_index, kind, control);
  } catch (const combinational_loop& loop) {
    result.stop(stop_reason::combinational_loop, loop.signal());
  }
  return result;
}
