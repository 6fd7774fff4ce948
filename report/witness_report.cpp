/*
 * Turns one check result into a result file in two stages that share a single result_report.
 * Constructing an engine_report opens the file and writes the header; write() later adds the run,
 * if the result has one, then the closing lines of the layout chosen at construction, and finishes
 * the file. Each transition of the run becomes one line through witness_step_line, which reads the
 * names and the roles of the signals from the netlist. The two free functions at the end go
 * through both stages in one call.
 */
#include "report/witness_report.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "netlist/sequential_netlist.h"
#include "report/backward_layout.h"
#include "report/path_layout.h"
#include "report/report_texts.h"
#include "report/result_report.h"

namespace {

// Any value other than 1 prints as "not", so inputs, free signals and outputs are filtered to 0
// and 1 before they get here.
std::string literal(const std::string& name, int value) {
  return value == 1 ? name : "not " + name;
}

void write_path(result_report& report, const sequential_netlist& netlist, const circuit_trace& run) {
  report.stream() << "PATH: 1";
  report.end_line();
  for (const trace_step& step : run.steps) {
    // The loop variable is a reference into run.steps, so comparing addresses singles out the
    // first clock even when a later step holds equal values.
    report.stream() << witness_step_line(netlist, step, &step == &run.steps.front());
    report.end_line();
  }
  report.end_line();
  report.stream() << report_text::rule_line;
  report.end_line();
}

// `error` is written only on failure and may be null; after a success it keeps what the caller had
// in it.
bool finish(result_report& report, std::string* error) {
  const bool ok = report.finish();
  if (!ok && error != nullptr) *error = report.error();
  return ok;
}

}  // namespace

std::string witness_step_line(const sequential_netlist& netlist, const trace_step& step,
                              bool first_clock) {
  const circuit_layout& layout = netlist.layout();
  // Inputs and the free signals that show in a condition, in variable order, as the explicit
  // checks print their input conditions; in the first clock also the latches that may start
  // either way, with the value the run chose, as the explicit checks' first condition fixes it.
  std::vector<std::pair<long, int>> fixed;
  // The state is indexed by latch number, so a step whose state does not have one value per latch
  // shows no initial values at all.
  if (first_clock && static_cast<long>(step.state.size()) == layout.latches())
    for (long k = 0; k < layout.latches(); ++k)
      if (netlist.start(k) == sequential_netlist::latch_start::any)
        fixed.emplace_back(layout.latch_var(k), step.state[k]);
  // An input that a table defines is no condition of the step: its table fixes it.
  for (long k = 0; k < static_cast<long>(step.inputs.size()); ++k)
    if ((step.inputs[k] == 0 || step.inputs[k] == 1) &&
        netlist.table(layout.input_var(k)) == nullptr)
      fixed.emplace_back(layout.input_var(k), step.inputs[k]);
  const std::vector<long>& free = netlist.free_signals();
  // Both sizes bound the loop: a step with fewer values than the netlist has free signals shows
  // just those it has.
  for (std::size_t k = 0; k < step.free.size() && k < free.size(); ++k)
    if (netlist.free_is_shown(static_cast<long>(k)) && (step.free[k] == 0 || step.free[k] == 1))
      fixed.emplace_back(free[k], step.free[k]);
  // The pairs were gathered by group, and sorting on the variable number merges the groups: (4,1)
  // and (2,0) come out as variable 2 negated, then variable 4.
  std::sort(fixed.begin(), fixed.end());
  std::string line = "- ";
  // A step with no condition prints the constant 1, the empty product, so the line keeps its
  // shape.
  if (fixed.empty()) line += "1";
  for (std::size_t i = 0; i < fixed.size(); ++i)
    line +=
        (i == 0 ? "" : " and ") + literal(netlist.name(fixed[i].first), fixed[i].second);
  line += "  ---> ";
  // The separator cannot depend on k == 0, because leading outputs may be skipped: the values 2,
  // 1, 0 for x, y, z give "y and not z".
  bool first = true;
  for (int k = 0; k < static_cast<int>(step.outputs.size()); ++k) {
    if (step.outputs[k] != 0 && step.outputs[k] != 1) continue;
    line += (first ? "" : " and ") + literal(netlist.output_name(k), step.outputs[k]);
    first = false;
  }
  return line + " ::";
}

namespace {

// The result as its closing lines tell it: a run that took the report to its size limit
// says so, its verdict kept.
const check_result& as_closed(const result_report& report, const check_result& result,
                              check_result& limited) {
  // A stop reason already in the result wins over the size limit. The returned reference is either
  // `result` or the caller's `limited`, so both must outlive its use.
  if (!report.full() || result.stopped_by != stop_reason::none) return result;
  limited = result;
  limited.stop(stop_reason::report_size_limit);
  return limited;
}

bool write_witness_body(result_report& report, const sequential_netlist& netlist, property_kind kind,
                        const check_result& result, long seconds, std::string* error) {
  if (result.witness) write_path(report, netlist, *result.witness);
  const bool exists = kind == property_kind::exists_true || kind == property_kind::exists_false;
  check_result limited;
  // as_closed runs after the path is written, so a report that the path itself filled also gets
  // the size limit line.
  close_path_layout(report, as_closed(report, result, limited), seconds, exists, false);
  return finish(report, error);
}

bool write_backtrack_body(result_report& report, const sequential_netlist& netlist, const check_result& result,
                          std::string* error) {
  if (result.witness) write_path(report, netlist, *result.witness);
  check_result limited;
  close_backward_layout(report, as_closed(report, result, limited));
  return finish(report, error);
}

}  // namespace

// With `backtrack` set, the header text no longer depends on `kind`.
engine_report::engine_report(const std::string& path, const sequential_netlist& netlist, int output_index,
                             property_kind kind, bool backtrack, std::uint64_t limit)
    : report_(std::make_unique<result_report>(
          path, netlist.output_name(output_index),
          backtrack ? report_text::backtrack : report_text::property_title(kind), limit)),
      kind_(kind),
      backtrack_(backtrack) {}

// Defined here because the header only declares result_report, and unique_ptr needs the complete
// type to delete it.
engine_report::~engine_report() = default;

bool engine_report::full() const { return report_->full(); }

// Ends by finishing the file, so it is meant to be called once per report.
bool engine_report::write(const sequential_netlist& netlist, const check_result& result, long seconds,
                          std::string* error) {
  return backtrack_ ? write_backtrack_body(*report_, netlist, result, error)
                    : write_witness_body(*report_, netlist, kind_, result, seconds, error);
}

bool write_witness_report(const std::string& path, const sequential_netlist& netlist, int output_index,
                          property_kind kind, const check_result& result, long seconds,
                          std::string* error) {
  engine_report report(path, netlist, output_index, kind, false);
  return report.write(netlist, result, seconds, error);
}

bool write_backtrack_report(const std::string& path, const sequential_netlist& netlist, int output_index,
                            const check_result& result, std::string* error) {
  engine_report report(path, netlist, output_index, property_kind::always_false, true);
  // The backward layout shows no time, so the 0 seconds passed here are never printed.
  return report.write(netlist, result, 0, error);
}
