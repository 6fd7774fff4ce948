// The one model of a sequential circuit that the engines build from: primary inputs, latches
// (current value, next-state function, initial value), free signals, outputs, and the table
// that defines each other signal, with the variable layout and the order of evaluation.
//
// It is made once per circuit from the automaton a reader produced, after the reader has
// sorted its equations and refused combinational loops; each engine (the backward fixpoint,
// the symbolic traversal, the and-inverter graph of the SAT engine), the witness replay and
// the waveform writer turn it into what they need through a small builder of their own.
// The tables are functions of the circuit's own BDD manager over the variables of their
// fanins, so the netlist lives as long as the automaton it was made from.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "automaton/circuit_layout.h"
#include "bdd/bdd.h"

class b_automaton;

// A run of variable indices held by the netlist, read like a const vector.
class signal_run {
 public:
  signal_run(const long* first, const long* last) : first_(first), last_(last) {}
  const long* begin() const { return first_; }
  const long* end() const { return last_; }
  std::size_t size() const { return static_cast<std::size_t>(last_ - first_); }
  bool empty() const { return first_ == last_; }
  long operator[](std::size_t k) const { return first_[k]; }

 private:
  const long* first_;
  const long* last_;
};

// Tables that read each other in a loop define no function. The programs refuse such
// circuits when they read them; a library caller that builds a netlist from such an
// automaton gets this, naming a signal on the loop.
class combinational_loop : public std::runtime_error {
 public:
  explicit combinational_loop(const std::string& signal)
      : std::runtime_error("combinational loop through " + signal), signal_(signal) {}
  const std::string& signal() const { return signal_; }

 private:
  std::string signal_;
};

class sequential_netlist {
 public:
  // Throws combinational_loop when some tables read each other in a loop.
  explicit sequential_netlist(b_automaton& automaton);
  sequential_netlist(const sequential_netlist&) = delete;
  sequential_netlist& operator=(const sequential_netlist&) = delete;

  const circuit_layout& layout() const { return layout_; }
  long latch_count() const { return layout_.latches(); }
  long input_count() const { return layout_.inputs(); }
  long output_count() const { return layout_.outputs(); }
  // Variables of the circuit's manager, one per signal: the indices below this.
  long variables() const { return variables_; }
  bddpp_manager& manager() const { return *manager_; }
  const diag_sink& diagnostics() const { return manager_->Diagnostics(); }

  const std::string& name(long v) const { return manager_->Name_of_id(manager_->Id_of_index(v)); }
  const std::string& input_name(long k) const { return name(layout_.input_var(k)); }
  const std::string& latch_name(long k) const { return name(layout_.latch_var(k)); }
  const std::string& output_name(long k) const { return name(layout_.output_var(k)); }
  // How latch k starts: with 0, with 1, or with either value (every engine explores both,
  // and a witness's first state shows the value it chose).
  enum class latch_start : char { zero, one, any };
  latch_start start(long k) const { return start_[static_cast<std::size_t>(k)]; }
  // The value latch k starts with; false for a latch that may start with either.
  bool initial_value(long k) const { return start(k) == latch_start::one; }
  bool has_any_start() const {
    return std::find(start_.begin(), start_.end(), latch_start::any) != start_.end();
  }
  // Signals that must all be 1 in a transition for it to count (invariant constraints),
  // in increasing variable index: engines take no other transition, and a state reached
  // only through one is not reachable. Empty for most circuits.
  const std::vector<long>& constraints() const { return constraints_; }

  // The table that defines signal v, a function over the variables of its fanins; nullptr
  // when no table defines v (a latch, an input, or a free signal). An equation without a
  // right-hand side defines nothing: its signal is free.
  const bdd* table(long v) const {
    return has_table_[static_cast<std::size_t>(v)] ? &tables_[static_cast<std::size_t>(v)]
                                                   : nullptr;
  }
  // The variables table(v) reads, increasing; empty without a table.
  signal_run fanins(long v) const {
    return {fanin_list_.data() + fanin_start_[static_cast<std::size_t>(v)],
            fanin_list_.data() + fanin_start_[static_cast<std::size_t>(v) + 1]};
  }
  // True when some table reads v.
  bool is_read(long v) const { return read_[static_cast<std::size_t>(v)] != 0; }

  // Signals that no table defines and that are neither latches nor inputs: latch inputs,
  // outputs and locals without a table, in increasing variable index. Every engine lets each
  // take any value in every step, like an input; an output among them still has no value.
  const std::vector<long>& free_signals() const { return free_; }
  // Place of v among free_signals(); -1 when v is not free.
  long free_place(long v) const { return free_place_[static_cast<std::size_t>(v)]; }
  // True when free signal k (its place) shows in a step's input condition: some table reads
  // it, or it is a latch input and so decides the next state.
  bool free_is_shown(long k) const;
  // An output that no table defines has no value in any step.
  bool output_has_value(long k) const { return table(layout_.output_var(k)) != nullptr; }

  // The signals with a table, each after every signal its table reads (the forest's earliest
  // order): one pass in this order evaluates every signal of a step.
  const std::vector<long>& evaluation_order() const { return order_; }
  // Evaluates one step in place: `values` holds one entry per variable, the latches, inputs
  // and free signals set (0 or 1); every signal with a table gets its value, literal_free
  // where it reads a signal without one. Returns false when some signal stayed without one.
  bool evaluate(int* values) const;

 private:
  void check_acyclic() const;

  circuit_layout layout_;
  long variables_ = 0;
  bddpp_manager* manager_ = nullptr;
  std::vector<latch_start> start_;
  std::vector<long> constraints_;
  std::vector<bdd> tables_;
  std::vector<char> has_table_;
  // The fanins of variable v are fanin_list_[fanin_start_[v]] to fanin_list_[fanin_start_[v + 1] - 1]:
  // one array for the whole circuit, however many signals it has.
  std::vector<std::size_t> fanin_start_;
  std::vector<long> fanin_list_;
  std::vector<char> read_;
  std::vector<long> free_;
  std::vector<long> free_place_;
  std::vector<long> order_;
};

// The netlist of an automaton: the one its reader made (b_automaton::netlist()), or, for an
// automaton that no reader made, one made here and kept as long as this object.
class automaton_netlist {
 public:
  // Throws combinational_loop as the netlist's constructor does.
  explicit automaton_netlist(b_automaton& automaton);
  const sequential_netlist& operator*() const { return *netlist_; }
  const sequential_netlist* operator->() const { return netlist_; }

 private:
  std::unique_ptr<sequential_netlist> owned_;
  const sequential_netlist* netlist_;
};
