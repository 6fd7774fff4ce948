// Declarations of a circuit: the name groups, the manager, the forest and the variable layout.
#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "automaton/b_automaton.h"

namespace {

template <typename Names>
std::vector<std::string> to_array(const Names& names) {
  return std::vector<std::string>(names.begin(), names.end());
}

using name_view = std::vector<std::string_view>;

// The names of `group`, sorted.
name_view sorted_view(const std::vector<std::string>& group) {
  name_view names(group.begin(), group.end());
  if (!std::is_sorted(names.begin(), names.end())) std::sort(names.begin(), names.end());
  return names;
}

// Every name that occurs twice in the groups, in one group or in two, sorted and
// once each. The groups read from sets are sorted already, so large circuits cost
// one merge per pair of groups.
template <std::size_t N>
std::vector<std::string> names_in_two_places(const std::vector<std::string>* (&groups)[N]) {
  // The latch groups (the first two) as one list: a name in both is a duplicate too.
  std::vector<name_view> views;
  name_view latches = sorted_view(*groups[0]);
  const name_view next = sorted_view(*groups[1]);
  latches.insert(latches.end(), next.begin(), next.end());
  std::sort(latches.begin(), latches.end());
  views.push_back(std::move(latches));
  for (std::size_t g = 2; g < N; ++g) views.push_back(sorted_view(*groups[g]));

  name_view twice;
  for (const name_view& v : views)
    for (std::size_t k = 1; k < v.size(); ++k)
      if (v[k] == v[k - 1]) twice.push_back(v[k]);
  for (std::size_t a = 0; a < views.size(); ++a)
    for (std::size_t b = a + 1; b < views.size(); ++b)
      std::set_intersection(views[a].begin(), views[a].end(), views[b].begin(), views[b].end(),
                            std::back_inserter(twice));
  std::sort(twice.begin(), twice.end());
  twice.erase(std::unique(twice.begin(), twice.end()), twice.end());
  return std::vector<std::string>(twice.begin(), twice.end());
}

}  // namespace

b_autom_dec::b_autom_dec(std::vector<std::string> states, std::vector<std::string> next_states,
                         std::vector<std::string> inputs, std::vector<std::string> outputs,
                         std::vector<std::string> locals, const diag_sink& diag)
    : state_var_names(std::move(states)),
      next_state_var_names(std::move(next_states)),
      input_names(std::move(inputs)),
      output_names(std::move(outputs)),
      local_names(std::move(locals)) {
  if (state_var_names.size() != next_state_var_names.size()) {
    diag.fatal("Parameters error in b_autom_dec::b_autom_dec(sets)");
  }
  n_state_vars = static_cast<int>(state_var_names.size());
  n_inputs = static_cast<int>(input_names.size());
  n_outputs = static_cast<int>(output_names.size());
  n_locals = static_cast<int>(local_names.size());

  manager = std::make_unique<bddpp_manager>();
  manager->Set_diagnostics(diag);
  wood = std::make_unique<Bddexpressionwood>(manager.get());

  // In layout order: every later index depends on each name taking a variable of its own.
  const std::vector<std::string>* groups[] = {&state_var_names, &next_state_var_names,
                                              &input_names, &output_names, &local_names};
  duplicates = names_in_two_places(groups);
  if (!duplicates.empty()) return;

  std::size_t total = 0;
  for (const auto* group : groups) total += group->size();
  wood->reserve_vars(static_cast<int>(total));
  for (const auto* group : groups) wood->New_vars_last(*group);
}

b_autom_dec::b_autom_dec(const std::list<std::string>& states,
                         const std::list<std::string>& next_states,
                         const std::set<std::string>& inputs, const std::set<std::string>& outputs,
                         const std::set<std::string>& locals, const diag_sink& diag)
    : b_autom_dec(to_array(states), to_array(next_states), to_array(inputs), to_array(outputs),
                  to_array(locals), diag) {}

b_autom_dec::~b_autom_dec() = default;

long b_autom_dec::ident_associe(const std::string& name) const {
  return manager->Index_var_by_name(name);
}
