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

  // The function of variable v over latches, inputs and free signals.
  aig_lit function_of(long v) {
    auto& slot = var_lit[static_cast<std::size_t>(v)];
    if (slot) return *slot;
    Bddexpression* e = a.wood_associee()->equation(v);
    // A combinational loop is refused by the reader; should one be met, the
    // signal on it is read as free rather than looping here.
    if (e == nullptr || e->bddexp.node == nullptr || visiting[static_cast<std::size_t>(v)]) {
      slot = out.graph.new_input();
      free_inputs.emplace(v, *slot);
      return *slot;
    }
    visiting[static_cast<std::size_t>(v)] = true;
    std::unordered_map<const bdd_node*, aig_lit> memo;
    aig_lit f = from_bdd(e->bddexp.node, memo);
    if (e->bddexp.link_type == -1) f = aig_not(f);
    visiting[static_cast<std::size_t>(v)] = false;
    slot = f;
    return f;
  }

  void finish() {
    for (const auto& [index, lit] : free_inputs) {
      out.free_index.push_back(index);
      out.free.push_back(lit);
    }
  }

 private:
  // The function of a node reached by a normal link: a multiplexer on its
  // variable between its then-branch and its (possibly complemented) else-branch.
  aig_lit from_bdd(const bdd_node* node, std::unordered_map<const bdd_node*, aig_lit>& memo) {
    if (node->id < 0) return aig_true;
    if (auto found = memo.find(node); found != memo.end()) return found->second;
    aig_lit t = from_bdd(node->then_node, memo);
    aig_lit e = aig_not_if(from_bdd(node->else_node, memo), node->else_link_type == -1);
    aig_lit c = function_of(m->index_of_id[static_cast<std::size_t>(node->id)]);
    aig_lit f = out.graph.mux(c, t, e);
    memo.emplace(node, f);
    return f;
  }

  b_automaton& a;
  bddpp_manager* m;
  circuit_aig& out;
  std::vector<std::optional<aig_lit>> var_lit;
  std::vector<bool> visiting;
  std::map<long, aig_lit> free_inputs;  // ordered by variable index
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
