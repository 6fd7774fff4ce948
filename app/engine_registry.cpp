/*
 * Holds the table of engines and finds its entries by name, comparing case and all.
 */
#include "app/engine_registry.h"

#include <stdexcept>

#include "portfolio/portfolio_engine.h"
#include "sat/sat_check.h"
#include "symbolic/symbolic_engine.h"

namespace {

// Gives an engine built from a netlist alone the plain function type that engine_entry::make
// points to.
template <class Engine>
std::unique_ptr<property_engine> make(const sequential_netlist& netlist) {
  return std::make_unique<Engine>(netlist);
}

// Written out because this constructor also takes parameters, which the template does not pass.
std::unique_ptr<property_engine> make_sat(const sequential_netlist& netlist) {
  return std::make_unique<sat_engine>(netlist, sat_params{});
}

}  // namespace

const std::vector<engine_entry>& engine_registry() {
  // Built on the first call and never changed, so pointers and references to its entries stay
  // valid until the program ends.
  static const std::vector<engine_entry> engines = {
      {"explicit", "state by state, as the window does", nullptr},
      {"symbolic", "on sets of states: the reachable states once per circuit, then every "
                   "question from them", make<symbolic_engine>},
      {"sat", "the SAT engine", make_sat},
      {"auto", "symbolic and sat: side by side on several processors, in turns on one",
       make<portfolio_engine>},
  };
  return engines;
}

const engine_entry* find_engine(const std::string& name) {
  for (const engine_entry& e : engine_registry())
    if (name == e.name) return &e;
  return nullptr;
}

const engine_entry& engine_named(const std::string& name) {
  if (const engine_entry* e = find_engine(name)) return *e;
  // An unknown name here is a mistake in the program, not in the user's input, hence an exception
  // instead of null.
  throw std::logic_error("no engine named " + name);
}
