// Building the and-inverter graph of a circuit from its netlist.
#include "sat/circuit_aig.h"

#include <map>

#include "automaton/property_target.h"
#include "bdd/bdd_mux_graph.h"
#include "netlist/sequential_netlist.h"

namespace sat {

namespace {

class aig_builder {
 public:
  aig_builder(const sequential_netlist& netlist, circuit_aig& out)
      : netlist_(netlist), out_(out), var_lit_(static_cast<std::size_t>(netlist.variables())) {
    const circuit_layout& layout = netlist.layout();
    for (long k = 0; k < layout.latches(); ++k) {
      out.latch.push_back(out.graph.new_input());
      var_lit_[static_cast<std::size_t>(layout.latch_var(k))] = out.latch.back();
      out.init.push_back(netlist.initial_value(k));
      out.any_start.push_back(netlist.start(k) == sequential_netlist::latch_start::any);
    }
    // An input that a table defines takes its table's value, as in the netlist: its own
    // graph input stays unread.
    for (long k = 0; k < layout.inputs(); ++k) {
      out.inputs.push_back(out.graph.new_input());
      const long v = layout.input_var(k);
      if (netlist.table(v) == nullptr) var_lit_[static_cast<std::size_t>(v)] = out.inputs.back();
    }
  }

  // The function of signal v over latches, inputs and free signals. Each table's nodes become
  // multiplexers in the order a depth-first walk finishes them (then-branch, else-branch),
  // the function of a node's variable made just before its multiplexer, so that the graph's
  // nodes come in the order of that walk. The tables being made are kept on a stack of our
  // own: a chain of tables can be far deeper than the call stack.
  aig_lit function_of(long v) {
    if (std::optional<aig_lit> known = known_function(v)) return *known;
    frames_.push_back(start(v));
    for (;;) {
      table_frame& f = frames_.back();
      if (f.next == f.graph.nodes.size()) {
        aig_lit result = reference(f, f.graph.root);
        if (f.graph.root_negated) result = aig_not(result);
        var_lit_[static_cast<std::size_t>(f.signal)] = result;
        frames_.pop_back();
        if (frames_.empty()) return result;
        continue;
      }
      const bdd_mux& node = f.graph.nodes[f.next];
      const std::optional<aig_lit> condition = known_function(node.var_index);
      if (!condition) {
        frames_.push_back(start(node.var_index));  // `f` is not used past this point
        continue;
      }
      const aig_lit then_lit = reference(f, node.then_ref);
      const aig_lit else_lit = aig_not_if(reference(f, node.else_ref), node.else_negated);
      f.made.push_back(out_.graph.mux(*condition, then_lit, else_lit));
      ++f.next;
    }
  }

  void finish() {
    for (const auto& [index, lit] : free_inputs_) {
      out_.free_index.push_back(index);
      out_.free.push_back(lit);
    }
  }

 private:
  struct table_frame {
    long signal;
    bdd_mux_graph graph;
    std::vector<aig_lit> made;  // by place in graph.nodes
    std::size_t next = 0;       // the node to make next
  };

  table_frame start(long v) const {
    table_frame f{v, Bdd_mux_graph(*netlist_.table(v)), {}, 0};
    f.made.reserve(f.graph.nodes.size());
    return f;
  }

  static aig_lit reference(const table_frame& f, std::int32_t ref) {
    return ref == bdd_mux_true ? aig_true : f.made[static_cast<std::size_t>(ref)];
  }

  // The literal of v when it needs no table made first: a latch, an input, a signal already
  // made, or a free signal (an AIG input made when it is first read).
  std::optional<aig_lit> known_function(long v) {
    std::optional<aig_lit>& slot = var_lit_[static_cast<std::size_t>(v)];
    if (slot) return slot;
    const bdd* table = netlist_.table(v);
    if (table != nullptr) return std::nullopt;
    slot = out_.graph.new_input();
    free_inputs_.emplace(v, *slot);
    return slot;
  }

  const sequential_netlist& netlist_;
  circuit_aig& out_;
  std::vector<std::optional<aig_lit>> var_lit_;
  std::map<long, aig_lit> free_inputs_;  // ordered by variable index
  std::vector<table_frame> frames_;
};

}  // namespace

circuit_aig build_circuit_aig(const sequential_netlist& netlist) {
  circuit_aig out;
  aig_builder builder(netlist, out);
  const circuit_layout& layout = netlist.layout();
  for (long k = 0; k < layout.latches(); ++k)
    out.next.push_back(builder.function_of(layout.next_var(k)));
  for (long k = 0; k < layout.outputs(); ++k) {
    if (netlist.output_has_value(k))
      out.outputs.emplace_back(builder.function_of(layout.output_var(k)));
    else
      out.outputs.emplace_back(std::nullopt);
  }
  for (long v : netlist.constraints()) out.constraints.push_back(builder.function_of(v));
  builder.finish();
  return out;
}

bool circuit_aig::cube_meets_init(const std::vector<int>& cube) const {
  for (int l : cube) {
    const std::size_t k = static_cast<std::size_t>((l < 0 ? -l : l) - 1);
    if (!any_start[k] && init[k] != (l > 0)) return false;
  }
  return true;
}

aig_lit circuit_aig::target(int output, property_kind kind) const {
  const std::optional<aig_lit>& f = outputs[static_cast<std::size_t>(output)];
  switch (target_of(kind, f.has_value())) {
    case target_form::output: return *f;
    case target_form::negated_output: return aig_not(*f);
    case target_form::every_transition: return aig_true;
    case target_form::no_transition: return aig_false;
  }
  return aig_false;
}

}  // namespace sat
