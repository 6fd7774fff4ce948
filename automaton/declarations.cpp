// Declarations of a circuit: the name groups, the manager, the forest and the variable layout.
#include <map>

#include "automaton/b_automaton.h"

namespace {

template <typename Names>
std::vector<std::string> to_array(const Names& names) {
  return std::vector<std::string>(names.begin(), names.end());
}

}  // namespace

b_autom_dec::b_autom_dec(std::list<std::string>& states, std::list<std::string>& next_states,
                         std::set<std::string>& inputs, std::set<std::string>& outputs,
                         std::set<std::string>& locals) {
  if (states.size() != next_states.size()) {
    default_diag_sink().fatal("Parameters error in b_autom_dec::b_autom_dec(sets)");
  }
  state_var_names = to_array(states);
  next_state_var_names = to_array(next_states);
  input_names = to_array(inputs);
  output_names = to_array(outputs);
  local_names = to_array(locals);
  n_state_vars = static_cast<int>(state_var_names.size());
  n_inputs = static_cast<int>(input_names.size());
  n_outputs = static_cast<int>(output_names.size());
  n_locals = static_cast<int>(local_names.size());

  manager = new bddpp_manager();
  wood = new Bddexpressionwood(manager);

  // In layout order: every later index depends on each name taking a variable of its own.
  const std::vector<std::string>* groups[] = {&state_var_names, &next_state_var_names,
                                              &input_names, &output_names, &local_names};
  std::map<std::string, int> seen;
  for (const auto* group : groups)
    for (const std::string& name : *group) ++seen[name];
  for (const auto& entry : seen)
    if (entry.second > 1) duplicates.push_back(entry.first);
  if (!duplicates.empty()) return;

  for (const auto* group : groups)
    for (const std::string& name : *group) wood->New_var_last(name);
}

b_autom_dec::~b_autom_dec() {
  delete wood;
  delete manager;
}

long b_autom_dec::ident_associe(const std::string& name) const {
  return manager->Index_var_by_name(name);
}
