// Building the and-inverter graph of a circuit from its equations.
#include "sat/circuit_aig.h"

#include <map>
#include <unordered_map>

#include "automaton/b_automaton.h"
#include "expr/bddexpression.h"

namespace sat {

namespace {

class aig_builder {
 public:
  aig_builder(b_automaton& a, circuit_aig& out)
      : a(a), m(a.manager_associe()), out(out),
        var_lit(static_cast<std::size_t>(m->variables_number)),
        visiting(static_cast<std::size_t>(m->variables_number), false) {
    const int n = a.nb_state_vars();
    for (int k = 0; k < n; ++k) {
      out.latch.push_back(out.graph.new_input());
      var_lit[k] = out.latch.back();
      out.init.push_back(a.initial_values[k] == 1);
    }
    for (int k = 0; k < a.nb_inputs(); ++k) {
      out.inputs.push_back(out.graph.new_input());
      var_lit[2 * n + k] = out.inputs.back();
    }
  }

  // The function of variable v over latches, inputs and free signals: every table's
  // BDD becomes multiplexers, each node's then-branch first, then its else-branch,
  // then the function of its variable, so that the graph's nodes come in the order
  // of that depth-first walk. The walk keeps its own stack of tasks and of results:
  // a chain of tables can be far deeper than the call stack.
  aig_lit function_of(long v) {
    tasks.push_back({task::step::function, v, nullptr});
    while (!tasks.empty()) {
      const task t = tasks.back();
      tasks.pop_back();
      switch (t.kind) {
        case task::step::function: start_function(t.variable); break;
        case task::step::node: start_node(t.node); break;
        case task::step::combine: combine(t.node); break;
        case task::step::finish_function: finish_function(t.variable); break;
      }
    }
    const aig_lit f = results.back();
    results.pop_back();
    return f;
  }

  void finish() {
    for (const auto& [index, lit] : free_inputs) {
      out.free_index.push_back(index);
      out.free.push_back(lit);
    }
  }

 private:
  struct task {
    enum class step { function, node, combine, finish_function } kind;
    long variable;         // of function and finish_function
    const bdd_node* node;  // of node and combine, reached by a normal link
  };

  void start_function(long v) {
    auto& slot = var_lit[static_cast<std::size_t>(v)];
    if (slot) {
      results.push_back(*slot);
      return;
    }
    Bddexpression* e = a.wood_associee()->equation(v);
    // A combinational loop is refused by the reader; should one be met, the
    // signal on it is read as free rather than looping here.
    if (e == nullptr || e->bddexp.node == nullptr || visiting[static_cast<std::size_t>(v)]) {
      slot = out.graph.new_input();
      free_inputs.emplace(v, *slot);
      results.push_back(*slot);
      return;
    }
    visiting[static_cast<std::size_t>(v)] = true;
    memos.emplace_back();
    tasks.push_back({task::step::finish_function, v, nullptr});
    tasks.push_back({task::step::node, 0, e->bddexp.node});
  }

  void finish_function(long v) {
    const Bddexpression* e = a.wood_associee()->equation(v);
    aig_lit& f = results.back();
    if (e->bddexp.link_type == -1) f = aig_not(f);
    memos.pop_back();
    visiting[static_cast<std::size_t>(v)] = false;
    var_lit[static_cast<std::size_t>(v)] = f;
  }

  // A node's function: a multiplexer on its variable between its then-branch and
  // its (possibly complemented) else-branch, made once per table.
  void start_node(const bdd_node* node) {
    if (node->id < 0) {
      results.push_back(aig_true);
      return;
    }
    if (auto found = memos.back().find(node); found != memos.back().end()) {
      results.push_back(found->second);
      return;
    }
    tasks.push_back({task::step::combine, 0, node});
    tasks.push_back({task::step::function, m->index_of_id[static_cast<std::size_t>(node->id)], nullptr});
    tasks.push_back({task::step::node, 0, node->else_node});
    tasks.push_back({task::step::node, 0, node->then_node});
  }

  void combine(const bdd_node* node) {
    const aig_lit c = results.back();
    results.pop_back();
    const aig_lit e = aig_not_if(results.back(), node->else_link_type == -1);
    results.pop_back();
    const aig_lit t = results.back();
    results.pop_back();
    const aig_lit f = out.graph.mux(c, t, e);
    memos.back().emplace(node, f);
    results.push_back(f);
  }

  b_automaton& a;
  bddpp_manager* m;
  circuit_aig& out;
  std::vector<std::optional<aig_lit>> var_lit;
  std::vector<bool> visiting;
  std::map<long, aig_lit> free_inputs;  // ordered by variable index
  std::vector<task> tasks;
  std::vector<aig_lit> results;
  // Nodes already made, one map per table being made (the innermost last).
  std::vector<std::unordered_map<const bdd_node*, aig_lit>> memos;
};

}  // namespace

circuit_aig build_circuit_aig(b_automaton& a) {
  circuit_aig out;
  aig_builder builder(a, out);
  const int n = a.nb_state_vars();
  for (int k = 0; k < n; ++k) out.next.push_back(builder.function_of(n + k));
  for (int k = 0; k < a.nb_outputs(); ++k) {
    const long v = 2L * n + a.nb_inputs() + k;
    const Bddexpression* e = a.wood_associee()->equation(v);
    if (e != nullptr && e->bddexp.node != nullptr)
      out.outputs.emplace_back(builder.function_of(v));
    else
      out.outputs.emplace_back(std::nullopt);
  }
  builder.finish();
  return out;
}

aig_lit circuit_aig::target(int output, property_kind kind) const {
  const std::optional<aig_lit>& f = outputs[static_cast<std::size_t>(output)];
  switch (kind) {
    case property_kind::always_true:
      return f ? aig_not(*f) : aig_true;
    case property_kind::always_false:
      return f ? *f : aig_true;
    case property_kind::exists_true:
      return f ? *f : aig_false;
    case property_kind::exists_false:
      return f ? aig_not(*f) : aig_false;
  }
  return aig_false;
}

}  // namespace sat
