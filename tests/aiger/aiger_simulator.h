// A plain AIGER simulator for the tests, written from the format alone: it evaluates the
// file's literals step by step, independent of the circuit the reader builds.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "aiger/aiger_file.h"

class aiger_simulator {
 public:
  explicit aiger_simulator(const aiger_file& file) : file_(file) {
    for (std::size_t k = 0; k < file.ands.size(); ++k) gate_of_[file.ands[k].lhs / 2] = k;
  }

  // One step: the latches' values and the inputs' values, in the file's orders.
  void set(const std::vector<int>& latches, const std::vector<int>& inputs) {
    values_.clear();
    for (std::size_t k = 0; k < file_.latches.size(); ++k) values_[file_.latches[k].current / 2] = latches[k];
    for (std::size_t k = 0; k < file_.inputs.size(); ++k) values_[file_.inputs[k] / 2] = inputs[k];
  }

  int value(aiger_literal lit) {
    const aiger_literal var = lit / 2;
    int v = 0;
    if (var != 0) {
      const auto known = values_.find(var);
      if (known != values_.end()) {
        v = known->second;
      } else {
        const aiger_and& gate = file_.ands.at(gate_of_.at(var));
        v = value(gate.rhs0) & value(gate.rhs1);
        values_[var] = v;
      }
    }
    return v ^ static_cast<int>(lit & 1);
  }

  std::vector<int> next_latches() {
    std::vector<int> next;
    for (const aiger_latch& l : file_.latches) next.push_back(value(l.next));
    return next;
  }

  // Replays a witness ("1", "bK", initial latches, input lines, "."): true when every
  // constraint holds in every step and bad-state property K (output K when the file has
  // none) is 1 in the last step. `why` says what went wrong otherwise.
  bool replays(const std::string& witness, std::string& why) {
    std::istringstream in(witness);
    std::string line, property, init;
    if (!std::getline(in, line) || line != "1") return fail(why, "no '1' line");
    if (!std::getline(in, property) || property.size() < 2 || property[0] != 'b')
      return fail(why, "no 'bK' line");
    const std::size_t k = std::stoul(property.substr(1));
    const std::vector<aiger_literal>& props = file_.bads.empty() ? file_.outputs : file_.bads;
    if (k >= props.size()) return fail(why, "no property " + property);
    if (!std::getline(in, init) || init.size() != file_.latches.size())
      return fail(why, "initial latch line of the wrong length");
    std::vector<int> latches;
    for (std::size_t j = 0; j < init.size(); ++j) {
      const aiger_latch& l = file_.latches[j];
      const int given = init[j] == '1' ? 1 : 0;
      if (l.reset != l.current && given != static_cast<int>(l.reset))
        return fail(why, "latch " + std::to_string(j) + " does not start with its reset value");
      latches.push_back(given);
    }
    int last_bad = 0;
    long steps = 0;
    while (std::getline(in, line) && line != ".") {
      if (line.size() != file_.inputs.size()) return fail(why, "input line of the wrong length");
      std::vector<int> inputs;
      for (char c : line) inputs.push_back(c == '1' ? 1 : 0);
      set(latches, inputs);
      for (aiger_literal c : file_.constraints)
        if (value(c) != 1) return fail(why, "a constraint fails in step " + std::to_string(steps));
      last_bad = value(props[k]);
      latches = next_latches();
      ++steps;
    }
    if (line != ".") return fail(why, "no '.' line");
    if (steps == 0 || last_bad != 1) return fail(why, "the property is not 1 in the last step");
    return true;
  }

 private:
  static bool fail(std::string& why, const std::string& text) {
    why = text;
    return false;
  }

  const aiger_file& file_;
  std::unordered_map<aiger_literal, std::size_t> gate_of_;
  std::unordered_map<aiger_literal, int> values_;
};
