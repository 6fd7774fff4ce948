// One exploration path of a boolean automaton: the states met from the initial
// state and, for every step, the input condition and the outputs of the
// transition taken. Contexts are values: extending a path copies the context.
// A copy shares the steps it was made from, which never change, so copying is
// cheap at any depth and appending to one copy leaves the others as they were.
#pragma once

#include <ostream>
#include <string>
#include <unordered_map>

#include "bdd/bdd.h"
#include "check/path_step.h"

// The lines of the steps that a check prints, kept while the check runs: the
// steps that many reported paths share are rendered once.
class path_text_memo {
 public:
  // "- <input>  ---> <outputs> ::" of a step that has a transition.
  const std::string& line(bddpp_manager* m, const path_ptr& step);

 private:
  std::unordered_map<const path_step*, std::pair<path_ptr, std::string>> lines;
};

// The text of a BDD in a path: a sum of products with " or ", " and " and "not ".
void append_path_text(bddpp_manager* m, const bdd& f, std::string& out);
// The line of a transition, without its line end.
void append_transition_line(bddpp_manager* m, const bdd& input, const bdd& output,
                            std::string& out);
inline void append_transition_line(bddpp_manager* m, const path_step& step, std::string& out) {
  append_transition_line(m, step.input, step.output, out);
}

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
  std::ostream& print(std::ostream& os, int show_states);

  // The last step of the path; null before the first state.
  const path_ptr& last_step() const { return last; }

 private:
  path_ptr last;
  bddpp_manager* manager = nullptr;  // borrowed; must outlive the context
  bdd reached;
};
