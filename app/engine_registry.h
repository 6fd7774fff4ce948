// The engines the programs offer, in one table: the name the user gives to --engine, the
// line that --help, --list-engines and the manual page show, and how the engine is made for
// a circuit. Adding an engine is a folder of its own and one line of this table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/property_engine.h"

class sequential_netlist;

struct engine_entry {
  const char* name;  // the value of --engine
  const char* help;  // what the user gets from it, in a few words
  // The engine for one circuit; null for the explicit engine, which explores the automaton
  // state by state and writes every path it finds into its reports.
  std::unique_ptr<property_engine> (*make)(const sequential_netlist& netlist);

  bool is_explicit() const { return make == nullptr; }
};

// Every engine, in the order the help lists them.
const std::vector<engine_entry>& engine_registry();
// The engine called `name`; null when there is none.
const engine_entry* find_engine(const std::string& name);
// The engine called `name`, which the caller knows to exist ("explicit", "auto", ...).
const engine_entry& engine_named(const std::string& name);
