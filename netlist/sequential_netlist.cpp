/*
 * Flattens an automaton's equations into arrays indexed by variable: tables, fanins, free signals
 * and an evaluation order. The constructor fills the fanin lists first, because the loop check
 * walks them, and takes the order only once that check has passed. Evaluation then runs over the
 * stored order and writes its results into the caller's value array.
 */
#include "netlist/sequential_netlist.h"

#include <algorithm>
#include <list>

#include "automaton/b_automaton.h"
#include "bdd/bdd_cube_walk.h"
#include "expr/bddexpression.h"

sequential_netlist::sequential_netlist(b_automaton& automaton)
    : layout_(automaton.layout()),
      variables_(automaton.manager_associe()->Variables_number()),
      manager_(automaton.manager_associe()) {
  // The forest may know fewer variables than the manager, so indexes are tested against its own
  // sizes below.
  const Bddexpressionwood& wood = *automaton.wood_associee();
  const std::size_t total = static_cast<std::size_t>(variables_);
  for (long k = 0; k < layout_.latches(); ++k) {
    const int value = automaton.initial_values[static_cast<std::size_t>(k)];
    start_.push_back(value == 1                                ? latch_start::one
                     : value == b_automaton::any_initial_value ? latch_start::any
                                                               : latch_start::zero);
  }
  constraints_ = automaton.constraints;
  std::sort(constraints_.begin(), constraints_.end());
  constraints_.erase(std::unique(constraints_.begin(), constraints_.end()), constraints_.end());

  // A signal is defined by its table; an equation without a right-hand side defines nothing,
  // so its signal is free like one no table names.
  tables_.resize(total);
  has_table_.assign(total, 0);
  // Fanins of v occupy fanin_list_ from fanin_start_[v] up to fanin_start_[v + 1]; fanin counts 2,
  // 0, 3 give starts 0, 2, 2, 5.
  fanin_start_.assign(total + 1, 0);
  read_.assign(total, 0);
  for (long v = 0; v < variables_; ++v) {
    const std::size_t slot = static_cast<std::size_t>(v);
    const Bddexpression* e = v < wood.Nb_bdd_vars() ? wood.equation(v) : nullptr;
    if (e != nullptr && e->bddexp.is_bound()) {
      tables_[slot] = e->bddexp;
      has_table_[slot] = 1;
      const std::vector<long> fanins = manager_->indices_depend_on(e->bddexp);
      fanin_list_.insert(fanin_list_.end(), fanins.begin(), fanins.end());
    }
    // Set for signals without a table too, so that their range is empty.
    fanin_start_[slot + 1] = fanin_list_.size();
  }
  for (long v = 0; v < variables_ && v < static_cast<long>(wood.readers.size()); ++v)
    read_[static_cast<std::size_t>(v)] = wood.readers[static_cast<std::size_t>(v)].empty() ? 0 : 1;

  // Inverse of free_: the place of a variable in that list, or -1 when it is not free.
  free_place_.assign(total, -1);
  for (long v = layout_.next_var(0); v < variables_; ++v) {
    if (layout_.is_input(v) || has_table_[static_cast<std::size_t>(v)] != 0) continue;
    free_place_[static_cast<std::size_t>(v)] = static_cast<long>(free_.size());
    free_.push_back(v);
  }

  // Throws combinational_loop out of the constructor, so no netlist with a loop is ever completed.
  check_acyclic();
  for (long v : wood.earliest_sort())
    if (v < variables_ && has_table_[static_cast<std::size_t>(v)] != 0) order_.push_back(v);
}

// k is a place in free_, not a variable index.
bool sequential_netlist::free_is_shown(long k) const {
  const long v = free_[static_cast<std::size_t>(k)];
  return layout_.is_next_state(v) || is_read(v);
}

// The one place where loops are looked for: a depth-first walk over the tables with a stack
// of its own (a chain of tables can be far deeper than the call stack).
void sequential_netlist::check_acyclic() const {
  // Open signals are those on the current path, so reaching one again closes a loop; closed ones
  // are fully explored and need no second visit.
  enum : char { unseen, open, closed };
  std::vector<char> state(static_cast<std::size_t>(variables_), unseen);
  std::vector<std::pair<long, std::size_t>> stack;  // signal, next fanin to look at
  for (long root = 0; root < variables_; ++root) {
    if (state[static_cast<std::size_t>(root)] != unseen || !has_table_[static_cast<std::size_t>(root)])
      continue;
    stack.emplace_back(root, 0);
    state[static_cast<std::size_t>(root)] = open;
    while (!stack.empty()) {
      auto& [v, next] = stack.back();
      const signal_run in = fanins(v);
      if (next == in.size()) {
        state[static_cast<std::size_t>(v)] = closed;
        stack.pop_back();
        continue;
      }
      // The advance must come before emplace_back below, which may reallocate the stack and leave
      // v and next dangling.
      const long w = in[next++];
      if (!has_table_[static_cast<std::size_t>(w)] || state[static_cast<std::size_t>(w)] == closed)
        continue;
      // If 3 reads 4 and 4 reads 3, the walk opens 3, then 4, finds 3 still open and throws with
      // the name of 3.
      if (state[static_cast<std::size_t>(w)] == open)
        throw combinational_loop(name(w));
      state[static_cast<std::size_t>(w)] = open;
      stack.emplace_back(w, 0);
    }
  }
}

// The caller fills in the values of signals without a table beforehand; results are stored as the
// loop goes, so later tables read earlier ones. Returns false if some table stays literal_free,
// yet still evaluates the rest.
bool sequential_netlist::evaluate(int* values) const {
  bool complete = true;
  for (long v : order_) {
    const bdd& f = tables_[static_cast<std::size_t>(v)];
    int b = Bdd_follow_values(*manager_, f, values);
    // An undecided walk is not final: the second evaluation may still find a value.
    if (b == literal_free) b = manager_->Bdd_eval_for_literal(f, values);
    values[v] = b;
    if (b == literal_free) complete = false;
  }
  return complete;
}

// Borrows the netlist the automaton already has, and otherwise builds one that this object owns.
automaton_netlist::automaton_netlist(b_automaton& automaton) : netlist_(automaton.netlist()) {
  if (netlist_ == nullptr) {
    owned_ = std::make_unique<sequential_netlist>(automaton);
    netlist_ = owned_.get();
  }
}
