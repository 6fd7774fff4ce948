/*
 * Turns a run stored step by step into rows that each hold one signal's values over the clocks.
 * waveform_of builds the rows through column_of, and waveform_lines prints them with the same
 * value and group texts that the window draws.
 */
#include "app/waveform_model.h"

namespace {

// `group` selects which vector of each step to read. A step without a value at `index` yields
// literal_free, so a row has one entry per step and can be indexed by clock.
std::vector<std::int8_t> column_of(const circuit_trace& trace,
                                   const trace_values trace_step::*group, std::size_t index) {
  std::vector<std::int8_t> values;
  values.reserve(trace.steps.size());
  for (const trace_step& step : trace.steps) {
    const trace_values& part = step.*group;
    values.push_back(index < part.size() ? part[index] : literal_free);
  }
  return values;
}

}  // namespace

const char* waveform_value_text(std::int8_t value) {
  return value == 0 ? "0" : value == 1 ? "1" : "x";
}

const char* waveform_group_name(waveform_group group) {
  switch (group) {
    case waveform_group::output:
      return "output";
    case waveform_group::input:
      return "input";
    case waveform_group::free:
      return "free";
    case waveform_group::latch:
      return "latch";
  }
  return "";
}

waveform_model waveform_of(const trace_signals& signals, const circuit_trace& trace,
                           int checked_output, const std::string& title) {
  waveform_model model;
  model.title = title;
  model.clocks = trace.steps.size();
  // The test for 0 keeps the unsigned subtraction from wrapping; five steps give clock 4.
  model.deciding_clock = model.clocks == 0 ? 0 : model.clocks - 1;
  auto add = [&](const std::vector<std::string>& names, const trace_values trace_step::*part,
                 waveform_group group, int skipped) {
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (static_cast<int>(k) == skipped) continue;
      model.rows.push_back({names[k], group, column_of(trace, part, k), false});
    }
  };
  // An index outside the outputs, such as -1, gives no highlighted row, and the outputs are then
  // listed in plain order.
  const bool has_checked =
      checked_output >= 0 && static_cast<std::size_t>(checked_output) < signals.outputs.size();
  if (has_checked) {
    model.rows.push_back({signals.outputs[checked_output], waveform_group::output,
                          column_of(trace, &trace_step::outputs, checked_output), true});
  }
  add(signals.inputs, &trace_step::inputs, waveform_group::input, -1);
  add(signals.free, &trace_step::free, waveform_group::free, -1);
  add(signals.latches, &trace_step::state, waveform_group::latch, -1);
  // The checked output already has its row at the top, so it is skipped here; -1 matches no index
  // and skips nothing.
  add(signals.outputs, &trace_step::outputs, waveform_group::output,
      has_checked ? checked_output : -1);
  return model;
}

std::vector<std::string> waveform_lines(const waveform_model& model) {
  std::vector<std::string> lines;
  for (const waveform_row& row : model.rows) {
    std::string line = std::string(waveform_group_name(row.group)) + " " + row.name + " ";
    for (std::int8_t v : row.values) line += waveform_value_text(v);
    lines.push_back(line);
  }
  return lines;
}
