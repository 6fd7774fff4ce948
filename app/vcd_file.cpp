/*
 * Writes a recorded run of a circuit as value change dump text. trace_signals_of collects the
 * signal names by group, write_vcd declares them and then prints what changes in each step, and
 * write_vcd_file sends the same text to a file and hands back any failure as a string. The
 * declarations and step_values must keep one order, inputs, free signals, latches, outputs,
 * because a value's index plus one is the number of its identifier; number 0 is the clock.
 */
#include "app/vcd_file.h"


#include "app/version.h"
#include "netlist/sequential_netlist.h"
#include "report/safe_output_file.h"

namespace {

// Short identifiers of the format: printable characters from '!' to '~',
// written in base 94.
std::string identifier(std::size_t n) {
  std::string id;
  // The lowest digit comes first, and the loop body runs at least once so that 0 still gets a
  // character: 0 gives "!", 93 gives "~", and 94 gives "!" followed by the digit 1, a double
  // quote.
  do {
    id += static_cast<char>('!' + n % 94);
    n /= 94;
  } while (n > 0);
  return id;
}

// Scope names are identifiers: "c.blif" becomes "c_blif".
std::string scope_name(const std::string& text) {
  std::string name = text.empty() ? "circuit" : text;
  for (char& c : name) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!word) c = '_';
  }
  return name;
}

char value_char(std::int8_t v) { return v == 0 ? '0' : v == 1 ? '1' : 'x'; }

// The values of every signal in one step, in declaration order after the clock.
std::vector<std::int8_t> step_values(const trace_step& step, const trace_signals& signals) {
  std::vector<std::int8_t> values;
  auto append = [&values](const std::vector<std::int8_t>& part, std::size_t count) {
    // A vector shorter than its names is padded with literal_free, so the groups after it keep
    // their offsets.
    for (std::size_t k = 0; k < count; ++k) values.push_back(k < part.size() ? part[k] : literal_free);
  };
  append(step.inputs, signals.inputs.size());
  append(step.free, signals.free.size());
  append(step.state, signals.latches.size());
  append(step.outputs, signals.outputs.size());
  return values;
}

}  // namespace

trace_signals trace_signals_of(const sequential_netlist& netlist) {
  trace_signals signals;
  for (long k = 0; k < netlist.input_count(); ++k) signals.inputs.push_back(netlist.input_name(k));
  for (long k = 0; k < netlist.latch_count(); ++k) signals.latches.push_back(netlist.latch_name(k));
  for (long k = 0; k < netlist.output_count(); ++k) signals.outputs.push_back(netlist.output_name(k));
  for (long v : netlist.free_signals()) signals.free.push_back(netlist.name(v));
  return signals;
}

void write_vcd(std::ostream& out, const std::string& circuit, const trace_signals& signals,
               const circuit_trace& trace) {
  out << "$version quorvane " << quorvane_version << " $end\n"
      << "$comment witness of " << circuit << ", " << trace.depth() << " clocks $end\n"
      << "$timescale 1ns $end\n"
      << "$scope module " << scope_name(circuit) << " $end\n"
      << "$var wire 1 " << identifier(0) << " clock $end\n";
  std::size_t next_id = 1;
  auto declare = [&out, &next_id](const std::vector<std::string>& names) {
    for (const std::string& name : names)
      out << "$var wire 1 " << identifier(next_id++) << ' ' << name << " $end\n";
  };
  out << "$scope module inputs $end\n";
  declare(signals.inputs);
  declare(signals.free);
  out << "$upscope $end\n$scope module latches $end\n";
  declare(signals.latches);
  out << "$upscope $end\n$scope module outputs $end\n";
  declare(signals.outputs);
  out << "$upscope $end\n";
  out << "$upscope $end\n$enddefinitions $end\n";

  // Inputs and outputs change at a period's start, latches at its rising edge.
  const std::size_t latches_begin = signals.inputs.size() + signals.free.size();
  const std::size_t latches_end = latches_begin + signals.latches.size();
  auto is_latch = [&](std::size_t s) { return s >= latches_begin && s < latches_end; };
  std::vector<std::int8_t> shown;
  for (std::size_t k = 0; k < trace.steps.size(); ++k) {
    std::vector<std::int8_t> values = step_values(trace.steps[k], signals);
    out << '#' << 10 * k << '\n';
    if (k == 0) out << "$dumpvars\n";
    out << '0' << identifier(0) << '\n';
    for (std::size_t s = 0; s < values.size(); ++s) {
      // Step 0 dumps every signal. Later steps leave the latches out here, since their new values
      // were already written at the previous clock edge.
      if (k == 0 || (!is_latch(s) && values[s] != shown[s]))
        out << value_char(values[s]) << identifier(s + 1) << '\n';
    }
    if (k == 0) out << "$end\n";
    out << '#' << 10 * k + 5 << "\n1" << identifier(0) << '\n';
    // The state the step leads to, loaded at this edge; the last step's is not in the run.
    if (k + 1 < trace.steps.size()) {
      const std::vector<std::int8_t> next = step_values(trace.steps[k + 1], signals);
      for (std::size_t s = latches_begin; s < latches_end; ++s) {
        // A latch that is 0 in step 0 and 1 in step 1 is written at time 5, not at time 10.
        if (next[s] != values[s]) out << value_char(next[s]) << identifier(s + 1) << '\n';
        values[s] = next[s];
      }
    }
    shown = std::move(values);
  }
  // Closes the last period: three steps end at time 30. An empty run gets just time 0 with the
  // clock low.
  out << '#' << 10 * trace.steps.size() << "\n0" << identifier(0) << '\n';
}

std::string write_vcd_file(const std::string& path, const std::string& circuit,
                           const trace_signals& signals, const circuit_trace& trace) {
  safe_output_file file(path);
  if (!file.is_open()) return file.error();
  write_vcd(file, circuit, signals, trace);
  // Output may fail as late as the close, so its result counts too. The fallback text keeps an
  // empty return meaning success.
  if (!file.close()) return file.error().empty() ? "write failed" : file.error();
  return {};
}
