// The concrete run that a reported path stands for, as the waveform files and
// every engine's witnesses show it.
#pragma once

#include <cstddef>
#include <functional>

#include "automaton/trace.h"
#include "check/fsm_context.h"

class b_automaton;

// One run from the initial state along `path`: in each step one input
// assignment inside the step's condition, free signals included (a signal the
// condition leaves open is 0; the free input of a latch takes the value the
// next step's condition asks of the latch), then the states and outputs the concrete evaluation computes from
// those inputs. Every assignment inside a condition leads where the path goes,
// so the run ends with the transition that the path reports.
circuit_trace path_witness(b_automaton& automaton, const path_step* last);
// The same run from the conditions of the path's transitions alone: `condition(t)` is the
// condition of transition t, first to last, for t below `depth`.
circuit_trace path_witness(b_automaton& automaton, std::size_t depth,
                           const std::function<const bdd&(std::size_t)>& condition);
inline circuit_trace path_witness(b_automaton& automaton, const FSM_context& path) {
  return path_witness(automaton, path.last_step().get());
}
