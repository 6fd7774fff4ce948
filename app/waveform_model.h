// A witness run laid out as the waveform view draws it: one row per signal,
// one column per clock. Free of any toolkit call so that the rows can be
// compared with a value change dump without a display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/vcd_file.h"
#include "automaton/trace.h"

enum class waveform_group { output, input, free, latch };

struct waveform_row {
  std::string name;
  waveform_group group = waveform_group::input;
  std::vector<std::int8_t> values;  // one per clock: 0, 1 or literal_free
  bool checked = false;             // the output the check was about
};

struct waveform_model {
  std::string title;  // circuit, output and check, for the window's title
  std::vector<waveform_row> rows;
  std::size_t clocks = 0;
  // The clock whose values decide the check (the last one of a witness); equal to
  // `clocks` for an empty run.
  std::size_t deciding_clock = 0;
};

// The rows of `trace`: the checked output first, then the inputs, the free
// signals, the latches and the other outputs, each in the circuit's order.
waveform_model waveform_of(const trace_signals& signals, const circuit_trace& trace,
                           int checked_output, const std::string& title);

// "0", "1" or "x".
const char* waveform_value_text(std::int8_t value);
const char* waveform_group_name(waveform_group group);

// One line per row, "group name values" with the values as 0, 1 and x, for a
// test or a log to compare with another view of the same run.
std::vector<std::string> waveform_lines(const waveform_model& model);
