// The contents of an AIGER 1.9 file as read, before any circuit is built from them: the
// header's counts, every literal of each section and the symbol table. A literal is twice a
// variable index, plus one when negated; variable 0 is the constant (literal 0 false, 1 true).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using aiger_literal = std::uint32_t;

struct aiger_latch {
  aiger_literal current = 0;
  aiger_literal next = 0;
  aiger_literal reset = 0;  // 0, 1, or `current` for a latch that starts with either value
};

struct aiger_and {
  aiger_literal lhs = 0;
  aiger_literal rhs0 = 0;
  aiger_literal rhs1 = 0;
};

struct aiger_file {
  bool binary = false;
  std::uint64_t max_var = 0;  // M
  std::vector<aiger_literal> inputs;
  std::vector<aiger_latch> latches;
  std::vector<aiger_literal> outputs;
  std::vector<aiger_literal> bads;
  std::vector<aiger_literal> constraints;
  std::vector<aiger_and> ands;
  std::uint64_t justice = 0;   // J: refused when not 0
  std::uint64_t fairness = 0;  // F: refused when not 0
  // Names from the symbol table, by position in each section; empty where none is given.
  std::vector<std::string> input_names;
  std::vector<std::string> latch_names;
  std::vector<std::string> output_names;
  std::vector<std::string> bad_names;
  std::vector<std::string> constraint_names;
};
