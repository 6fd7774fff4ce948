#include "symbolic/traversal_model.h"

#include <algorithm>
#include <unordered_map>

#include "bdd/bdd_mux_graph.h"
#include "netlist/sequential_netlist.h"

namespace symbolic_detail {

namespace {

// What a variable of the circuit's own manager stands for in the traversal.
enum class leaf_kind { none, state, input, free_signal };

// Translates the netlist's tables into the traversal manager, substituting for every
// defined signal its own flattened function.
class flattener {
 public:
  // Holds references only: leaf_function must be filled before the first function_of, and it and
  // both managers must outlive this object.
  flattener(const sequential_netlist& netlist, bddpp_manager& target,
            std::vector<bdd>& leaf_function, bdd_adapter& ops)
      : netlist_(netlist),
        src_(netlist.manager()),
        target_(target),
        leaf_function_(leaf_function),
        ops_(ops),
        function_(leaf_function.size()),
        state_(leaf_function.size(), not_started) {}

  // The signals v reads are flattened first, depth first with a stack of our own: a
  // chain of tables can be far deeper than the call stack. The netlist has no loops.
  bdd function_of(long v) {
    if (leaf_function_[v].is_bound()) return leaf_function_[v];
    std::vector<long> stack{v};
    while (!stack.empty()) {
      const long u = stack.back();
      // A signal can be stacked twice. If v reads b and a, and a reads b, the stack grows to v, b,
      // a, b: the top b is built, then a, and the lower b is found finished and dropped.
      if (state_[u] == finished) {
        stack.pop_back();
        continue;
      }
      if (state_[u] == building) {  // every signal it reads is flattened
        function_[u] = translate(*netlist_.table(u));
        state_[u] = finished;
        stack.pop_back();
        continue;
      }
      state_[u] = building;
      for (long w : netlist_.fanins(u))
        if (!leaf_function_[w].is_bound() && state_[w] != finished) stack.push_back(w);
    }
    return function_[v];
  }

 private:
  bdd translate(const bdd& f) {
    if (src_.Bdd_is_tautology(f))
      return src_.Bdd_is_one_tautologic(f) ? target_.Bdd_one() : target_.Bdd_zero();
    // A function and its complement share one memo entry: the regular form is translated and the
    // complement put back on return.
    bdd regular = Bdd_regular(f);
    bdd result;
    auto found = memo_.find(regular);
    if (found != memo_.end()) {
      result = found->second;
    } else {
      // Polls once per 1024 new nodes, counted across all tables, so that a long translation can
      // still be interrupted.
      if (++steps_ % 1024 == 0) ops_.poll();
      // The signals this table reads are already finished or leaves, so this returns at once and
      // recursion goes only as deep as one table's BDD.
      bdd g = function_of(src_.Bdd_if_index(regular));
      bdd hi = translate(src_.Bdd_then(regular));
      bdd lo = translate(src_.Bdd_else(regular));
      // An if-then-else is needed, not a plain node, because g may be a whole function whose
      // variables lie anywhere in the target order.
      result = target_.Bdd_ite(g, hi, lo);
      memo_.emplace(std::move(regular), result);
    }
    return Bdd_is_complemented(f) ? target_.Bdd_not(result) : result;
  }

  const sequential_netlist& netlist_;
  bddpp_manager& src_;
  bddpp_manager& target_;
  const std::vector<bdd>& leaf_function_;
  bdd_adapter& ops_;
  enum build_state : char { not_started, building, finished };

  std::vector<bdd> function_;
  std::vector<build_state> state_;
  std::unordered_map<bdd, bdd, bdd_hash> memo_;  // by regular function of the circuit
  unsigned long steps_ = 0;
};

}  // namespace

traversal_model::traversal_model(const sequential_netlist& netlist, interruption_hook* hook)
    : manager_(std::make_unique<bddpp_manager>()), ops_(*manager_) {
  ops_.set_hook(hook);
  bddpp_manager& m = *manager_;
  m.Set_diagnostics(netlist.diagnostics());
  const circuit_layout& layout = netlist.layout();
  const long n = layout.latches();
  const long p = layout.inputs();
  const long q = layout.outputs();
  const long total = netlist.variables();
  const std::vector<long>& free_indexes = netlist.free_signals();

  std::vector<leaf_kind> kind(static_cast<std::size_t>(total), leaf_kind::none);
  std::vector<long> slot(static_cast<std::size_t>(total), -1);
  for (long k = 0; k < n; ++k) kind[layout.latch_var(k)] = leaf_kind::state, slot[layout.latch_var(k)] = k;
  // An input that a table defines takes its table's value, as in the netlist: it is no
  // leaf, and its variable below is read by no function.
  for (long k = 0; k < p; ++k)
    if (netlist.table(layout.input_var(k)) == nullptr)
      kind[layout.input_var(k)] = leaf_kind::input, slot[layout.input_var(k)] = k;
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
      const signal_run fanins = netlist.fanins(v);
      for (const long* w = fanins.end(); w != fanins.begin();)
        if (visited[*--w] == 0) stack.push_back(*w);
    }
  };
  for (long k = 0; k < n; ++k) walk(layout.next_var(k));
  for (long k = 0; k < q; ++k)
    if (kind[layout.output_var(k)] == leaf_kind::none) walk(layout.output_var(k));
  for (long c : netlist.constraints())
    if (kind[c] == leaf_kind::none) walk(c);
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
    const std::string& name = netlist.name(v);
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
  for (long k = 0; k < p; ++k)
    if (!inputs_[k].is_bound()) inputs_[k] = m.New_var_last(netlist.name(layout.input_var(k)));
  // Sifting keeps the flattened functions and the images small on larger circuits.
  m.Bdd_set_auto_reorder(true);
  for (std::size_t k = 0; k < free_indexes.size(); ++k) {
    free_names_.push_back(netlist.name(free_indexes[k]));
    free_read_.push_back(netlist.free_is_shown(static_cast<long>(k)));
  }

  flattener flat(netlist, m, leaf_function, ops_);
  for (long k = 0; k < n; ++k) next_function_.push_back(flat.function_of(layout.next_var(k)));
  for (long k = 0; k < q; ++k)
    output_function_.push_back(netlist.output_has_value(k) ? flat.function_of(layout.output_var(k))
                                                           : bdd());

  constraint_ = m.Bdd_one();
  for (long c : netlist.constraints()) constraint_ = m.Bdd_and(constraint_, flat.function_of(c));

  initial_ = m.Bdd_one();
  current_cube_ = m.Bdd_one();
  next_cube_ = m.Bdd_one();
  input_cube_ = m.Bdd_one();
  for (long k = 0; k < n; ++k) {
    if (netlist.start(k) != sequential_netlist::latch_start::any)
      initial_ = m.Bdd_and(initial_, netlist.initial_value(k) ? current_[k] : m.Bdd_not(current_[k]));
    current_cube_ = m.Bdd_and(current_cube_, current_[k]);
    next_cube_ = m.Bdd_and(next_cube_, next_[k]);
  }
  for (const bdd& v : inputs_) input_cube_ = m.Bdd_and(input_cube_, v);
  for (const bdd& v : free_) input_cube_ = m.Bdd_and(input_cube_, v);

  next_to_current_.resize(static_cast<std::size_t>(m.Variables_number()));
  for (long id = 0; id < m.Variables_number(); ++id) next_to_current_[id] = id;
  for (long k = 0; k < n; ++k) {
    const long cur = m.Bdd_if_id(current_[k]);
    const long next = m.Bdd_if_id(next_[k]);
    next_to_current_[cur] = next;
    next_to_current_[next] = cur;
  }
}

}  // namespace symbolic_detail
