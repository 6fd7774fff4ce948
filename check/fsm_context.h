// One exploration path of a boolean automaton: the states met from the initial
// state and, for every step, the input condition and the outputs of the
// transition taken. Contexts are values: extending a path copies the context.
#pragma once

#include <list>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "bdd/bdd.h"

// The text of the BDDs that a check prints, kept while the check runs: the
// steps that many reported paths share are rendered once. Holds a handle on
// every BDD it has rendered.
class path_text_memo {
 public:
  const std::string& text(bddpp_manager* m, const bdd& f);

 private:
  std::map<std::pair<const bdd_node*, int>, std::pair<bdd, std::string>> texts;
};

class FSM_context {
 public:
  FSM_context() = default;
  FSM_context(const FSM_context& other) = default;
  FSM_context& operator=(const FSM_context& other) = default;
  ~FSM_context() = default;

  // Binds the context to m and sets `reached` to the empty set of m.
  void define_manager(bddpp_manager* m);
  // Appends s to the path and to `reached`.
  void add_state(bdd s);
  // Appends one transition: its input condition, its outputs and the state it leads to.
  void add_trans(bdd input, bdd output, bdd state);
  // The last state of the path; the path must hold at least one state.
  bdd last_state() const;
  // 1 when every state of s is already on the path, 0 otherwise.
  int state_already_fund(bdd s);
  // Writes one line per complete transition (and the initial state when show_states is set).
  // With a memo, texts already rendered by it are reused.
  std::ostream& print(std::ostream& os, int show_states, path_text_memo* memo = nullptr);

  const std::list<bdd>& state_list() const { return states; }
  const std::list<bdd>& input_list() const { return inputs; }
  const std::list<bdd>& output_list() const { return outputs; }

 private:
  std::list<bdd> states;
  std::list<bdd> inputs;
  std::list<bdd> outputs;
  bddpp_manager* manager = nullptr;  // borrowed; must outlive the context
  bdd reached;
};
