/*
 * Expresses a signal over variables that have no table, by substituting finished fanin functions
 * into its own table, depth first. Finished functions are kept, so signals and constraints that
 * share logic reuse them. Tables must not depend on each other in a loop, since a signal is
 * finished only after its fanins.
 */
#include "check/flattened_equations.h"

#include "netlist/sequential_netlist.h"

flattened_equations::flattened_equations(const sequential_netlist& netlist)
    : netlist(netlist),
      m(netlist.manager()),
      done(static_cast<std::size_t>(netlist.variables()), 0),
      functions(static_cast<std::size_t>(netlist.variables())) {}

bdd flattened_equations::function_of(long v) {
  if (netlist.table(v) == nullptr) return m.Bdd_var_by_index(v);
  if (done[static_cast<std::size_t>(v)] != 0) return functions[static_cast<std::size_t>(v)];
  struct frame {
    long signal;
    bdd function;      // the table with the fanins before `next` substituted
    std::size_t next;  // place in the signal's fanins
  };
  std::vector<frame> stack{{v, *netlist.table(v), 0}};
  while (!stack.empty()) {
    frame& top = stack.back();
    const signal_run fanins = netlist.fanins(top.signal);
    if (top.next == fanins.size()) {
      functions[static_cast<std::size_t>(top.signal)] = std::move(top.function);
      done[static_cast<std::size_t>(top.signal)] = 1;
      stack.pop_back();
      continue;
    }
    const long d = fanins[top.next];
    // A signal's own variable, or one without a table, stays in the function as it is.
    if (d == top.signal || netlist.table(d) == nullptr) {
      ++top.next;
      continue;
    }
    if (done[static_cast<std::size_t>(d)] == 0) {
      // `next` is not advanced, so this fanin is looked at again once finished, and then
      // substituted.
      stack.push_back({d, *netlist.table(d), 0});  // `top` is not used past this point
      continue;
    }
    // With s = a AND d and d = b OR c, s becomes a AND (b OR c).
    top.function = m.Bdd_compose(top.function, m.Bdd_var_by_index(d),
                                 functions[static_cast<std::size_t>(d)]);
    ++top.next;
  }
  return functions[static_cast<std::size_t>(v)];
}

bdd flattened_equations::counted() {
  bdd all = m.Bdd_one();
  for (long c : netlist.constraints()) all = m.Bdd_and(all, function_of(c));
  return all;
}
