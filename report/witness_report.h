// The result file of an engine that answers with a verdict and at most one run
// (the symbolic and the SAT engines), in the layout of the explicit checks'
// reports so that every reader of result files keeps working:
//
//   CHECK PROPERTY: <output><property text>
//   <empty line>
//   PATH: 1                        only with a run: a failing "always", a holding "exists"
//   - a and not b  ---> y ::       one line per clock: the whole input assignment as a
//   ...                            product (with the free signals that tables read), then
//   <empty line>                   the outputs that clock fixes
//   -----------------------------------------------
//   EXPLORATION TERMINATED IN <s> SECONDS, COVERING <reachable states> REAL STATES:
//      ==> FINDING <0 or 1> BAD CASES...    (GOOD CASES for "exists")
//
// COVERING counts every reachable state of the circuit, when the engine knows it
// (an engine that does not know it writes 0). The backward ("backtrack") layout
// keeps its header and closing line; in place of the passes of the backward
// fixpoint it shows the run to a transition where the output is 1, if there is one.
// A run stopped early writes its stop line as the explicit checks do (path_layout.h,
// backward_layout.h); an unknown verdict has no closing lines. A verdict decided
// before the stop counts the states found until then.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "automaton/property.h"

class sequential_netlist;
class result_report;

// The report of one engine check, opened with its header before the engine
// runs: a program that must end while the engine is inside one long step
// still finds it open and closes it with INTERRUPTED (seal_open_reports).
class engine_report {
 public:
  // `backtrack`: the backward check's header and closing line, for `kind` always-false.
  // `limit`, when not 0, is the report's size bound: a run that reaches it is written
  // whole, then the stop line STOPPED BY THE REPORT SIZE LIMIT, its verdict kept.
  engine_report(const std::string& path, const sequential_netlist& netlist, int output_index,
                property_kind kind, bool backtrack, std::uint64_t limit = 0);
  ~engine_report();
  engine_report(const engine_report&) = delete;
  engine_report& operator=(const engine_report&) = delete;

  // Writes the rest of the report and closes it, as the functions below do. The
  // summary counts result.cases, the run's one case when it has a run.
  bool write(const sequential_netlist& netlist, const check_result& result, long seconds,
             std::string* error = nullptr);
  // True once what is written has reached the size bound.
  bool full() const;

 private:
  std::unique_ptr<result_report> report_;
  property_kind kind_;
  bool backtrack_;
};

// Writes the report into `path` (replacing it); false when the file could not
// be written in full, with the system's reason in `error` when given.
bool write_witness_report(const std::string& path, const sequential_netlist& netlist, int output_index,
                          property_kind kind, const check_result& result, long seconds,
                          std::string* error = nullptr);
bool write_backtrack_report(const std::string& path, const sequential_netlist& netlist, int output_index,
                            const check_result& result, std::string* error = nullptr);

// One clock of a run as a report line: "- <inputs>  ---> <outputs> ::". The first clock's
// inputs are preceded by the initial value of each latch that may start either way.
std::string witness_step_line(const sequential_netlist& netlist, const trace_step& step,
                              bool first_clock = false);
