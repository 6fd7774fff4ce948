// The boolean automaton of a circuit: its declarations (names and variable layout) and the
// automaton built on them, with the initial state, the concrete and symbolic next-state
// evaluations and the input sensitivity of one output.
// Their variables are laid out as circuit_layout (automaton/circuit_layout.h) says.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "automaton/circuit_layout.h"
#include "bdd/bdd.h"
#include "bdd/bdd_growth_collector.h"
#include "expr/bddexpression.h"

// Declarations of one circuit. Owns the manager and the forest, which every variable of the
// circuit is declared in.
class b_autom_dec {
 public:
  // Every name must be declared once. A name that occurs twice, in one group or in two
  // groups, would shift the layout, so then NO variable is declared: duplicated_names()
  // lists the offending names and layout_ok() is false. The caller must not build an
  // automaton on such declarations. Lists of unequal length are a caller error: `diag`'s
  // fatal ends the process (status 1 with the default sink). `diag` becomes the manager's
  // sink, so it must outlive the declarations.
  // Inputs, outputs and locals must come sorted by the bytes of their names, as the layout
  // wants them; each group keeps the order given.
  b_autom_dec(std::vector<std::string> states, std::vector<std::string> next_states,
              std::vector<std::string> inputs, std::vector<std::string> outputs,
              std::vector<std::string> locals, const diag_sink& diag = default_diag_sink());
  // The same from lists and sets.
  b_autom_dec(const std::list<std::string>& states, const std::list<std::string>& next_states,
              const std::set<std::string>& inputs, const std::set<std::string>& outputs,
              const std::set<std::string>& locals, const diag_sink& diag = default_diag_sink());
  b_autom_dec(const b_autom_dec&) = delete;
  b_autom_dec& operator=(const b_autom_dec&) = delete;
  // Frees the forest, then the manager. Every bdd handle of the circuit must be gone by then.
  ~b_autom_dec();

  bddpp_manager* manager_associe() const { return manager.get(); }
  // Hands the caller's sink to the manager, and with it to the forest and the automaton.
  void set_diagnostics(const diag_sink& sink) { manager->Set_diagnostics(sink); }
  Bddexpressionwood* wood_associee() const { return wood.get(); }
  long ident_associe(const std::string& name) const;  // variable index; -1 when unknown

  // Names declared more than once, in increasing byte order, each listed once.
  const std::vector<std::string>& duplicated_names() const { return duplicates; }
  bool layout_ok() const { return duplicates.empty(); }

  std::vector<std::string> state_var_names;
  std::vector<std::string> next_state_var_names;
  std::vector<std::string> input_names;
  std::vector<std::string> output_names;
  std::vector<std::string> local_names;
  int n_state_vars = 0;
  int n_inputs = 0;
  int n_outputs = 0;
  int n_locals = 0;

 private:
  // Declared in this order so that the forest, whose equations hold handles of the manager,
  // is freed first.
  std::unique_ptr<bddpp_manager> manager;
  std::unique_ptr<Bddexpressionwood> wood;
  std::vector<std::string> duplicates;
};

// One case of the symbolic step: under `cond` (a cube over the variables the split read,
// normally inputs) the next state is the cube `next` over the state variables and the
// outputs are fixed as in `outs` (a cube over the output variables; an output whose equation
// did not become constant has no literal).
struct b_autom_case {
  bdd cond;
  bdd next;
  bdd outs;
};

// A literal of a step's cases in four bytes, its variable index times two plus its value: a
// step can have hundreds of thousands of cases of hundreds of literals each. Ordered by
// variable, then value.
class step_literal {
 public:
  step_literal() = default;
  step_literal(long var, int value)
      : bits_(static_cast<std::uint32_t>(var) << 1 | static_cast<std::uint32_t>(value != 0)) {}
  long var() const { return static_cast<long>(bits_ >> 1); }
  int value() const { return static_cast<int>(bits_ & 1); }
  std::pair<long, int> as_pair() const { return {var(), value()}; }
  friend bool operator<(step_literal a, step_literal b) { return a.bits_ < b.bits_; }
  friend bool operator==(step_literal a, step_literal b) { return a.bits_ == b.bits_; }

 private:
  std::uint32_t bits_ = 0;
};

// The cases of one symbolic step as literals, for an exploration that keeps states as
// valuations and would otherwise turn every next-state cube back into one. The literals
// (variable index, value) of case k are those of `base`, which the state alone decides and
// every case shares, and its own, literals[first[k]] to literals[first[k + 1] - 1], on other
// variables; both runs in increasing index order, the next state's (on the state variables)
// before the outputs'. Its condition is cond[k] (a cube, as in b_autom_case), and the cubes
// of its literals are the `next` and `outs` of b_autom_case.
struct b_autom_literal_cases {
  std::vector<std::pair<long, int>> base;
  std::vector<bdd> cond;
  std::vector<step_literal> literals;
  std::vector<std::size_t> first;  // one more entry than cond

  std::size_t size() const { return cond.size(); }
  const step_literal* begin_of(std::size_t k) const { return literals.data() + first[k]; }
  const step_literal* end_of(std::size_t k) const { return literals.data() + first[k + 1]; }
};

struct symbolic_step_memo;  // what the symbolic steps of one automaton share
class sequential_netlist;

// The automaton of a circuit. Borrows the names, the forest and the manager of its
// declarations (which must outlive it); owns only the initial values.
class b_automaton {
 public:
  // `init` holds at least n_state_vars entries (1 true, anything else false).
  b_automaton(b_autom_dec* dec, int* init);

  void keep_outputs_registers_equations();  // user type 1 on next-state and output equations
  bddpp_manager* manager_associe() const { return wood->manager; }
  // Where the automaton reports: the sink of its manager.
  const diag_sink& diagnostics() const { return wood->diagnostics(); }
  Bddexpressionwood* wood_associee() const { return wood; }
  int nb_state_vars() const { return n_state_vars; }
  int nb_inputs() const { return n_inputs; }
  int nb_outputs() const { return n_outputs; }
  int nb_locals() const { return n_locals; }
  circuit_layout layout() const { return {n_state_vars, n_inputs, n_outputs, n_locals}; }
  std::string nom_input(int k) const;   // "?" with a message when out of range
  std::string nom_output(int k) const;  // "?" with a message when out of range
  std::list<std::string> state_vars_list() const;
  std::list<std::string> next_state_vars_list() const;
  // Copy of the right-hand side defining `name`; unbound when the name has no equation.
  bdd bdd_exp_ident_associe(const std::string& name);
  // Dates the forest; returns the equations caught in a combinational loop (empty: none).
  std::list<long> sort();
  // The netlist that the reader made of this automaton once it was sorted, which every
  // engine builds from; null for an automaton that no reader made. Not owned.
  const sequential_netlist* netlist() const { return netlist_; }
  void set_netlist(const sequential_netlist* netlist) { netlist_ = netlist; }

  // Initial states as a cube over the state variables; a latch that may start with either
  // value is left out of it.
  bdd bdd_etat_init();
  // Initial valuation (2, free, beyond the state and for a latch that may start either way);
  // returns its length.
  int etat_init(int* values);
  // Concrete step from the valuation `in` (one entry per manager variable) into `out`;
  // 1 on success, 0 when an equation cannot be evaluated (messages shown when report != 0).
  // A circuit without equations has nothing to evaluate and succeeds.
  int evaluation_etat_suivant(int* in, int report, int* out);
  // The same step with the equations in `order`, wood_associee()->earliest_sort() taken
  // once by a caller that makes many steps.
  int evaluation_etat_suivant(const std::vector<long>& order, int* in, int report, int* out);
  // Symbolic step: replaces `cases` by every case of the input space under `state`, in the
  // order the breadth-first splitting completes them; returns their number. There is no
  // limit on the number of cases. The conditions are pairwise disjoint and cover TRUE.
  // Once the manager's node map has doubled since the last collection, the step ends with
  // Bdd_gc(): every function the caller keeps must be held in a bdd handle.
  long evaluation_etats_suivants(bdd& state, std::vector<b_autom_case>& cases);
  // The same step with the cases as literals, from a state given as a cube or as the
  // literals (state variable index, value) of one; makes no next-state or output cubes.
  long evaluation_etats_suivants(const bdd& state, b_autom_literal_cases& cases);
  long evaluation_etats_suivants(const std::vector<std::pair<long, int>>& state,
                                 b_autom_literal_cases& cases);
  // Forgets what the symbolic steps keep from one step to the next (splits, scratch cases)
  // and collects the nodes only they held: after a run that the memory bound stopped, the
  // next one starts with that memory free. The next step rebuilds what it needs.
  void release_step_memory();
  // Places of the equations in the latest-date order, which every symbolic step reads; kept
  // while the forest's equations and dates stay those it was computed from.
  struct equation_order {
    long level = -1;             // the forest's nb_level when computed
    std::vector<int> late_dates;
    std::set<long> indexes;
    std::vector<long> rank;      // by variable index: place in the order, -1 when absent
    long count = 0;              // equations in the order
    long generation = 0;         // counts the recomputations
  };
  const equation_order& latest_order();
  // Input conditions that decide every equation feeding the output of variable `index`
  // under `state`; traced through the automaton's sink.
  std::list<bdd> sensibilite_entrees(bdd state, long index);

  // Where the concrete step shows its messages (an information box in the window); when
  // empty they go to the automaton's sink as errors.
  std::function<void(const std::string&)> show_message;

  int n_state_vars = 0;
  int n_inputs = 0;
  int n_outputs = 0;
  int n_locals = 0;
  Bddexpressionwood* wood = nullptr;
  // By latch: 0, 1, or any_initial_value for a latch that may start with either value
  // (every engine then explores both).
  static constexpr int any_initial_value = 2;
  std::vector<int> initial_values;
  // Variables of signals that must be 1 in a transition for it to count (invariant
  // constraints): a transition where one is 0 is not taken, and a state reached only
  // through such a transition is not reachable. Empty for most circuits.
  std::vector<long> constraints;

 private:
  const b_autom_dec* dec;
  const sequential_netlist* netlist_ = nullptr;
  // Collects after a step once the map has doubled since the last collection, so that a long
  // exploration keeps only what its paths hold; below 2^14 nodes a collection is not worth
  // its walk.
  bdd_growth_collector step_collector_{1 << 14, 2};
  equation_order latest_order_;
  std::shared_ptr<symbolic_step_memo> step_memo_;
  symbolic_step_memo& step_memo();  // built or rebuilt for the forest as it is now
  void collect_after_step();        // the collection that ends a step once the map has doubled
};
