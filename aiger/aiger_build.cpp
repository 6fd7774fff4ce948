#include "aiger/aiger_build.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Gives every signal a name no other signal has: the symbol table's where it names one,
// otherwise (or when that name is taken) the section's default, such as "i3", with "'"
// added until it is free.
// A symbol's white space becomes "_": every name is one word, as reports and waveform files
// expect (writers put spaces in names, such as yosys' "!a !b" for an inverted latch).
class name_pool {
 public:
  std::string claim(std::string symbol, std::string fallback) {
    for (char& c : symbol)
      if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') c = '_';
    if (!symbol.empty() && taken_.insert(symbol).second) return symbol;
    while (!taken_.insert(fallback).second) fallback += "'";
    return fallback;
  }

 private:
  std::unordered_set<std::string> taken_;
};

// "n", with "_" in front until no name of `groups` is the prefix followed by digits alone.
std::string gate_prefix(std::initializer_list<const std::vector<std::string>*> groups) {
  std::string prefix = "n";
  const auto taken = [&prefix](const std::string& name) {
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
  };
  for (bool clash = true; clash;) {
    clash = false;
    for (const std::vector<std::string>* group : groups)
      clash = clash || std::any_of(group->begin(), group->end(), taken);
    if (clash) prefix = "_" + prefix;
  }
  return prefix;
}

// One group of signals named and sorted by the bytes of their names, as the layout wants
// them; `from[k]` is the position in the file's own section list of sorted entry k.
struct sorted_group {
  std::vector<std::string> names;
  std::vector<std::size_t> from;
};

sorted_group sort_group(std::vector<std::string> names) {
  std::vector<std::size_t> order(names.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(),
            [&names](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  sorted_group group;
  group.from = order;
  group.names.reserve(names.size());
  for (std::size_t k : order) group.names.push_back(std::move(names[k]));
  return group;
}

}  // namespace

loaded_circuit build_aiger_circuit(const aiger_file& file, const diag_sink& diag) {
  name_pool pool;
  std::vector<std::string> inputs, latches, outputs, locals;
  for (std::size_t k = 0; k < file.inputs.size(); ++k)
    inputs.push_back(pool.claim(file.input_names[k], "i" + std::to_string(k)));
  for (std::size_t k = 0; k < file.latches.size(); ++k)
    latches.push_back(pool.claim(file.latch_names[k], "l" + std::to_string(k)));
  // The circuit's outputs: the file's outputs, then its bad-state properties.
  for (std::size_t k = 0; k < file.outputs.size(); ++k)
    outputs.push_back(pool.claim(file.output_names[k], "o" + std::to_string(k)));
  for (std::size_t k = 0; k < file.bads.size(); ++k)
    outputs.push_back(pool.claim(file.bad_names[k], "b" + std::to_string(k)));
  // Locals: the constraints, then the gates.
  for (std::size_t k = 0; k < file.constraints.size(); ++k)
    locals.push_back(pool.claim(file.constraint_names[k], "c" + std::to_string(k)));
  std::vector<std::string> next_states;
  next_states.reserve(latches.size());
  for (const std::string& latch : latches) next_states.push_back(pool.claim("", latch + ".next"));
  // Gates are named by their variable after a prefix no other name uses that way, which
  // keeps a hundred thousand gate names out of the pool.
  const std::string prefix = gate_prefix({&inputs, &latches, &outputs, &locals, &next_states});
  locals.reserve(locals.size() + file.ands.size());
  for (const aiger_and& gate : file.ands) locals.push_back(prefix + std::to_string(gate.lhs / 2));

  sorted_group input_group = sort_group(std::move(inputs));
  sorted_group output_group = sort_group(std::move(outputs));
  sorted_group local_group = sort_group(std::move(locals));
  const circuit_layout layout(static_cast<long>(latches.size()),
                              static_cast<long>(input_group.names.size()),
                              static_cast<long>(output_group.names.size()),
                              static_cast<long>(local_group.names.size()));

  loaded_circuit circuit;
  aiger_numbering numbering;
  numbering.input_place.resize(file.inputs.size());
  for (std::size_t k = 0; k < input_group.from.size(); ++k)
    numbering.input_place[input_group.from[k]] = static_cast<long>(k);
  numbering.bad_count = static_cast<long>(file.bads.size());
  for (std::size_t from : output_group.from) {
    numbering.property.push_back(from < file.outputs.size()
                                     ? std::pair<char, long>{'o', static_cast<long>(from)}
                                     : std::pair<char, long>{'b', static_cast<long>(from - file.outputs.size())});
  }

  // The manager variable of each AIGER variable.
  std::unordered_map<aiger_literal, long> variable_of;
  variable_of.reserve(file.inputs.size() + file.latches.size() + file.ands.size());
  for (std::size_t k = 0; k < file.inputs.size(); ++k)
    variable_of[file.inputs[k] / 2] = layout.input_var(numbering.input_place[k]);
  for (std::size_t k = 0; k < file.latches.size(); ++k)
    variable_of[file.latches[k].current / 2] = layout.latch_var(static_cast<long>(k));
  std::vector<long> local_place(local_group.from.size());
  for (std::size_t k = 0; k < local_group.from.size(); ++k)
    local_place[local_group.from[k]] = static_cast<long>(k);
  const std::size_t first_gate = file.constraints.size();
  for (std::size_t k = 0; k < file.ands.size(); ++k)
    variable_of[file.ands[k].lhs / 2] = layout.local_var(local_place[first_gate + k]);

  circuit.dec = std::make_unique<b_autom_dec>(latches, next_states, std::move(input_group.names),
                                              output_group.names, local_group.names, diag);
  if (!circuit.dec->layout_ok()) return loaded_circuit();
  bddpp_manager& m = *circuit.dec->manager_associe();
  Bddexpressionwood& wood = *circuit.dec->wood_associee();
  const auto function_of = [&](aiger_literal lit) {
    if (lit / 2 == 0) return lit == 0 ? m.Bdd_zero() : m.Bdd_one();
    bdd var = m.Bdd_var_by_index(variable_of.at(lit / 2));
    return lit % 2 == 0 ? var : m.Bdd_not(var);
  };
  const auto define = [&](long v, const std::string& name, aiger_literal lit) {
    wood.define(name, m.Bdd_var_by_index(v), function_of(lit), 0, 0);
  };

  for (std::size_t k = 0; k < file.ands.size(); ++k) {
    const aiger_and& gate = file.ands[k];
    const long place = local_place[first_gate + k];
    wood.define(local_group.names[static_cast<std::size_t>(place)],
                m.Bdd_var_by_index(layout.local_var(place)),
                m.Bdd_and(function_of(gate.rhs0), function_of(gate.rhs1)), 0, 0);
  }
  std::vector<int> initial(file.latches.size(), 0);
  for (std::size_t k = 0; k < file.latches.size(); ++k) {
    const aiger_latch& latch = file.latches[k];
    define(layout.next_var(static_cast<long>(k)), next_states[k], latch.next);
    initial[k] = latch.reset == latch.current ? b_automaton::any_initial_value
                                              : static_cast<int>(latch.reset);
  }
  for (std::size_t k = 0; k < output_group.from.size(); ++k) {
    const std::size_t from = output_group.from[k];
    const aiger_literal lit =
        from < file.outputs.size() ? file.outputs[from] : file.bads[from - file.outputs.size()];
    define(layout.output_var(static_cast<long>(k)), output_group.names[k], lit);
  }
  std::vector<long> constraints;
  for (std::size_t k = 0; k < file.constraints.size(); ++k) {
    const long place = local_place[k];
    define(layout.local_var(place), local_group.names[static_cast<std::size_t>(place)],
           file.constraints[k]);
    constraints.push_back(layout.local_var(place));
  }

  circuit.automaton = std::make_unique<b_automaton>(circuit.dec.get(), initial.data());
  circuit.automaton->constraints = std::move(constraints);
  circuit.aiger = std::move(numbering);
  return circuit;
}
