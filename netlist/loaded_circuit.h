// A circuit as a reader hands it over, whatever its file format: the declarations (and with
// them the manager and the forest), the automaton built on them and, once the read entry has
// sorted it, its netlist. Empty after a failed read.
#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "automaton/b_automaton.h"
#include "netlist/sequential_netlist.h"

// How a circuit read from an AIGER file numbers its signals, which the competition's witness
// format speaks in: latches keep the file's order, inputs and outputs are sorted by name.
struct aiger_numbering {
  // By input of the file: its place among the circuit's inputs.
  std::vector<long> input_place;
  // By output of the circuit: the file's property it checks, 'b' (bad state) or 'o'
  // (output), and its index among the file's properties of that kind.
  std::vector<std::pair<char, long>> property;
  long bad_count = 0;
};

struct loaded_circuit {
  std::unique_ptr<b_autom_dec> dec;
  std::unique_ptr<b_automaton> automaton;  // destroyed before dec: it borrows from it
  // Made once the automaton is sorted and free of loops (finish_circuit); destroyed first:
  // it holds functions of the circuit's manager.
  std::unique_ptr<sequential_netlist> netlist;
  // Set for a circuit read from an AIGER file.
  std::optional<aiger_numbering> aiger;

  bool ok() const { return automaton != nullptr; }
};
