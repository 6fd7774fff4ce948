#include "report/witness_report.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "automaton/b_automaton.h"
#include "report/backward_layout.h"
#include "report/path_layout.h"
#include "report/report_texts.h"
#include "report/result_report.h"

namespace {

std::string literal(const std::string& name, int value) {
  return value == 1 ? name : "not " + name;
}

void write_path(result_report& report, b_automaton& automaton, const circuit_trace& run) {
  report.stream() << "PATH: 1";
  report.end_line();
  for (const trace_step& step : run.steps) {
    report.stream() << witness_step_line(automaton, step);
    report.end_line();
  }
  report.end_line();
  report.stream() << report_text::rule_line;
  report.end_line();
}

bool finish(result_report& report, std::string* error) {
  const bool ok = report.finish();
  if (!ok && error != nullptr) *error = report.error();
  return ok;
}

}  // namespace

std::string witness_step_line(b_automaton& automaton, const trace_step& step) {
  bddpp_manager* m = automaton.manager_associe();
  Bddexpressionwood* wood = automaton.wood_associee();
  const long n = automaton.nb_state_vars();
  const long first_input = 2 * n;
  // Inputs and the free signals that some table reads (or that feed a latch), in
  // variable order, as the explicit checks print their input conditions.
  std::vector<std::pair<long, int>> fixed;
  for (long k = 0; k < static_cast<long>(step.inputs.size()); ++k)
    if (step.inputs[k] == 0 || step.inputs[k] == 1)
      fixed.emplace_back(first_input + k, step.inputs[k]);
  const std::vector<long> free = free_signal_indices(automaton);
  for (std::size_t k = 0; k < step.free.size() && k < free.size(); ++k) {
    const long v = free[k];
    const bool read_by_table =
        v < static_cast<long>(wood->readers.size()) && !wood->readers[v].empty();
    const bool read = (v >= n && v < 2 * n) || read_by_table;
    if (read && (step.free[k] == 0 || step.free[k] == 1)) fixed.emplace_back(v, step.free[k]);
  }
  std::sort(fixed.begin(), fixed.end());
  std::string line = "- ";
  if (fixed.empty()) line += "1";
  for (std::size_t i = 0; i < fixed.size(); ++i)
    line +=
        (i == 0 ? "" : " and ") + literal(m->Name_var_by_index(fixed[i].first), fixed[i].second);
  line += "  ---> ";
  bool first = true;
  for (int k = 0; k < static_cast<int>(step.outputs.size()); ++k) {
    if (step.outputs[k] != 0 && step.outputs[k] != 1) continue;
    line += (first ? "" : " and ") + literal(automaton.nom_output(k), step.outputs[k]);
    first = false;
  }
  return line + " ::";
}

namespace {

bool write_witness_body(result_report& report, b_automaton& automaton, property_kind kind,
                        const check_result& result, long seconds, std::string* error) {
  if (result.witness) write_path(report, automaton, *result.witness);
  const bool exists = kind == property_kind::exists_true || kind == property_kind::exists_false;
  close_path_layout(report, result, seconds, exists, false);
  return finish(report, error);
}

bool write_backtrack_body(result_report& report, b_automaton& automaton, const check_result& result,
                          std::string* error) {
  if (result.witness) write_path(report, automaton, *result.witness);
  close_backward_layout(report, result);
  return finish(report, error);
}

}  // namespace

engine_report::engine_report(const std::string& path, b_automaton& automaton, int output_index,
                             property_kind kind, bool backtrack)
    : report_(std::make_unique<result_report>(
          path, automaton.nom_output(output_index),
          backtrack ? report_text::backtrack : report_text::property_title(kind))),
      kind_(kind),
      backtrack_(backtrack) {}

engine_report::~engine_report() = default;

bool engine_report::write(b_automaton& automaton, const check_result& result, long seconds,
                          std::string* error) {
  return backtrack_ ? write_backtrack_body(*report_, automaton, result, error)
                    : write_witness_body(*report_, automaton, kind_, result, seconds, error);
}

bool write_witness_report(const std::string& path, b_automaton& automaton, int output_index,
                          property_kind kind, const check_result& result, long seconds,
                          std::string* error) {
  engine_report report(path, automaton, output_index, kind, false);
  return report.write(automaton, result, seconds, error);
}

bool write_backtrack_report(const std::string& path, b_automaton& automaton, int output_index,
                            const check_result& result, std::string* error) {
  engine_report report(path, automaton, output_index, property_kind::always_false, true);
  return report.write(automaton, result, 0, error);
}
