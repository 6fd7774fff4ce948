// The word-level declaration pre-pass: collects the signal names of a BLIF text and
// checks the groups they fall in, before the grammar reads the text again.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diag/diag_sink.h"

// The names one pre-pass collects: views into the text they were collected from,
// valid while that text lives. The groups are sorted in byte order, each name once;
// the latch lists keep the file order.
struct blif_declared_names {
  std::vector<std::string_view> inputs;
  std::vector<std::string_view> outputs;
  std::vector<std::string_view> locals;  // other names of `.names` lines
  std::vector<std::string_view> next_states;     // first name of each latch line
  std::vector<std::string_view> current_states;  // second name of each latch line
  // Latch inputs that no table defines and that an equation reads: a table, or the
  // copy of a second latch fed by the same name. Sorted, each once.
  std::vector<std::string_view> read_free_latch_inputs;
  // Line of a name's last declaration as an output or in a latch line. Errors are
  // only ever located there: the `.inputs` line comes before both, and locals
  // cause no declaration error.
  std::unordered_map<std::string_view, long> line_of;
};

// A message about the file and the line it is about (0: no line).
struct blif_located_error {
  long line;
  std::string text;
};

// Reads the words of `text` (whitespace-separated; "#" to the line end is a comment;
// a trailing "\" marks a continuation) and collects the declarations. Writes
// "preparsing file ..." on diag's error stream for each word met after `.end`.
blif_declared_names collect_declarations(const std::string& text, const diag_sink& diag);

// The errors that forbid declaring the circuit, as complete messages in reporting
// order; empty when the names can be declared. Inputs and outputs overlapping are
// reported alone; otherwise every signal driven by two latches and every latch
// output that is an input.
std::vector<blif_located_error> declaration_errors(const blif_declared_names& names);

// The variable names of the state and next-state groups and the buffer equations
// that keep each group on variables of its own when a name belongs to two groups:
// a latch output that is also a primary output reads its state through a fresh
// state variable; a next-state name that is a latch output, an input, an output or
// feeds an earlier latch too is copied into a fresh next-state variable. A latch input of
// read_free_latch_inputs becomes a local instead, free in each step, and every
// latch it feeds copies it: the latches and its readers then see one value per
// step. Fresh names end in ".state" or ".next" and clash with no collected name.
struct blif_layout {
  std::vector<std::string> state_vars;       // latch order
  std::vector<std::string> next_state_vars;  // latch order
  std::vector<std::string> locals;           // byte order
  std::vector<std::pair<std::string, std::string>> buffers;  // (defined, read) pairs
  std::map<std::string, std::string> state_var_of;  // latch output -> state variable
};

blif_layout plan_layout(const blif_declared_names& names);

// The names of a group as strings, in the same order.
std::vector<std::string> name_strings(const std::vector<std::string_view>& group);
