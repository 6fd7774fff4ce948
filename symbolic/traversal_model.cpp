#include "symbolic/traversal_model.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "automaton/b_automaton.h"
#include "automaton/trace.h"
#include "expr/bddexpression.h"

namespace symbolic_detail {

namespace {

// What a variable of the circuit's own manager stands for in the traversal.
enum class leaf_kind { none, state, input, free_signal };

// Translates the circuit's functions into the traversal manager, substituting for
// every defined signal its own flattened function.
class flattener {
 public:
  flattener(b_automaton& a, bddpp_manager& target, std::vector<bdd>& leaf_function,
            bdd_adapter& ops)
      : src_(*a.manager_associe()),
        wood_(*a.wood_associee()),
        target_(target),
        leaf_function_(leaf_function),
        ops_(ops),
        function_(leaf_function.size()),
        state_(leaf_function.size(), not_started) {}

  // The signals v reads are flattened first, depth first with a stack of our own: a
  // chain of tables can be far deeper than the call stack.
  bdd function_of(long v) {
    if (leaf_function_[v].node != nullptr) return leaf_function_[v];
    std::vector<long> stack{v};
    while (!stack.empty()) {
      const long u = stack.back();
      if (state_[u] == finished) {
        stack.pop_back();
        continue;
      }
      const bdd& rhs = wood_.equation(u)->bddexp;
      if (state_[u] == building) {  // every signal it reads is flattened
        function_[u] = rhs.node == nullptr ? target_.Bdd_zero() : translate(rhs);
        state_[u] = finished;
        stack.pop_back();
        continue;
      }
      state_[u] = building;
      if (rhs.node == nullptr) continue;
      for (long w : src_.indices_depend_on(rhs)) {
        if (leaf_function_[w].node != nullptr || state_[w] == finished) continue;
        // Still being built, so below u on the stack: its table reads itself.
        if (state_[w] == building)
          throw combinational_loop("combinational loop through " + src_.Name_var_by_index(w));
        stack.push_back(w);
      }
    }
    return function_[v];
  }

 private:
  bdd translate(const bdd& f) {
    if (src_.Bdd_is_tautology(f))
      return src_.Bdd_is_one_tautologic(f) ? target_.Bdd_one() : target_.Bdd_zero();
    bdd result;
    auto found = memo_.find(f.node);
    if (found != memo_.end()) {
      result = found->second;
    } else {
      if (++steps_ % 1024 == 0) ops_.poll();
      bdd regular(f.manager, 1, f.node);
      bdd g = function_of(src_.Bdd_if_index(regular));
      bdd hi = translate(src_.Bdd_then(regular));
      bdd lo = translate(src_.Bdd_else(regular));
      result = target_.Bdd_ite(g, hi, lo);
      memo_.emplace(f.node, result);
    }
    return f.link_type == 1 ? result : target_.Bdd_not(result);
  }

  bddpp_manager& src_;
  const Bddexpressionwood& wood_;
  bddpp_manager& target_;
  const std::vector<bdd>& leaf_function_;
  bdd_adapter& ops_;
  enum build_state : char { not_started, building, finished };

  std::vector<bdd> function_;
  std::vector<build_state> state_;
  std::unordered_map<const bdd_node*, bdd> memo_;
  unsigned long steps_ = 0;
};

}  // namespace

traversal_model::traversal_model(b_automaton& a, interruption_hook* hook)
    : manager_(std::make_unique<bddpp_manager>()), ops_(*manager_) {
  ops_.set_hook(hook);
  bddpp_manager& m = *manager_;
  bddpp_manager& src = *a.manager_associe();
  m.Set_diagnostics(src.Diagnostics());
  Bddexpressionwood* wood = a.wood_associee();
  const long n = a.nb_state_vars();
  const long p = a.nb_inputs();
  const long q = a.nb_outputs();
  const long defined = wood->Nb_bdd_vars();  // the forest's tables stop here
  const long total = std::max<long>(src.variables_number, defined);
  const std::vector<long> free_indexes = free_signal_indices(a);

  std::vector<leaf_kind> kind(static_cast<std::size_t>(total), leaf_kind::none);
  std::vector<long> slot(static_cast<std::size_t>(total), -1);
  for (long k = 0; k < n; ++k) kind[k] = leaf_kind::state, slot[k] = k;
  for (long k = 0; k < p; ++k) kind[2 * n + k] = leaf_kind::input, slot[2 * n + k] = k;
  for (std::size_t k = 0; k < free_indexes.size(); ++k) {
    kind[free_indexes[k]] = leaf_kind::free_signal;
    slot[free_indexes[k]] = static_cast<long>(k);
  }

  // Leaves in the order a depth-first walk from the next-state functions, then the
  // outputs, first meets them: variables read together stay close.
  std::vector<long> leaves;
  std::vector<char> visited(static_cast<std::size_t>(total), 0);
  std::vector<long> stack;
  auto walk = [&](long root) {
    stack.push_back(root);
    while (!stack.empty()) {
      long v = stack.back();
      stack.pop_back();
      if (visited[v] != 0) continue;
      visited[v] = 1;
      if (kind[v] != leaf_kind::none) {
        leaves.push_back(v);
        continue;
      }
      const bdd& rhs = wood->equation(v)->bddexp;
      if (rhs.node == nullptr) continue;  // an equation without a right-hand side
      std::set<long> fanins = src.set_of_index_depend_on(rhs);
      for (auto it = fanins.rbegin(); it != fanins.rend(); ++it)
        if (visited[*it] == 0) stack.push_back(*it);
    }
  };
  for (long k = 0; k < n; ++k) walk(n + k);
  for (long k = 0; k < q; ++k)
    if (kind[2 * n + p + k] == leaf_kind::none) walk(2 * n + p + k);
  for (long v = 0; v < total; ++v)
    if (kind[v] != leaf_kind::none && visited[v] == 0) {
      visited[v] = 1;
      leaves.push_back(v);
    }

  current_.resize(n);
  next_.resize(n);
  inputs_.resize(p);
  free_.resize(free_indexes.size());
  std::vector<bdd> leaf_function(static_cast<std::size_t>(total));
  for (long v : leaves) {
    const std::string name = src.Name_var_by_index(v);
    switch (kind[v]) {
      case leaf_kind::state:
        current_[slot[v]] = m.New_var_last(name);
        next_[slot[v]] = m.New_var_last(name + "'");  // no signal name holds a quote
        leaf_function[v] = current_[slot[v]];
        break;
      case leaf_kind::input:
        inputs_[slot[v]] = m.New_var_last(name);
        leaf_function[v] = inputs_[slot[v]];
        break;
      case leaf_kind::free_signal:
        free_[slot[v]] = m.New_var_last(name);
        leaf_function[v] = free_[slot[v]];
        break;
      case leaf_kind::none:
        break;
    }
  }
  // Sifting keeps the flattened functions and the images small on larger circuits.
  m.Bdd_set_auto_reorder(true);
  for (long v : free_indexes) {
    free_names_.push_back(src.Name_var_by_index(v));
    const bool read_by_table =
        v < static_cast<long>(wood->readers.size()) && !wood->readers[v].empty();
    free_read_.push_back((v >= n && v < 2 * n) || read_by_table);
  }

  flattener flat(a, m, leaf_function, ops_);
  for (long k = 0; k < n; ++k) next_function_.push_back(flat.function_of(n + k));
  for (long k = 0; k < q; ++k) {
    const long v = 2 * n + p + k;
    const bool no_value =
        kind[v] == leaf_kind::free_signal || wood->equation(v)->bddexp.node == nullptr;
    output_function_.push_back(no_value ? bdd() : flat.function_of(v));
  }

  initial_ = m.Bdd_one();
  current_cube_ = m.Bdd_one();
  next_cube_ = m.Bdd_one();
  input_cube_ = m.Bdd_one();
  for (long k = 0; k < n; ++k) {
    initial_ = m.Bdd_and(initial_, a.initial_values[k] == 1 ? current_[k] : m.Bdd_not(current_[k]));
    current_cube_ = m.Bdd_and(current_cube_, current_[k]);
    next_cube_ = m.Bdd_and(next_cube_, next_[k]);
  }
  for (const bdd& v : inputs_) input_cube_ = m.Bdd_and(input_cube_, v);
  for (const bdd& v : free_) input_cube_ = m.Bdd_and(input_cube_, v);

  next_to_current_.resize(static_cast<std::size_t>(m.variables_number));
  for (long id = 0; id < m.variables_number; ++id) next_to_current_[id] = id;
  for (long k = 0; k < n; ++k) {
    const long cur = current_[k].node->id;
    const long next = next_[k].node->id;
    next_to_current_[cur] = next;
    next_to_current_[next] = cur;
  }
}

}  // namespace symbolic_detail
