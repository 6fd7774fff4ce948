// Builds circuits directly through the declarations, the forest and the manager.
#pragma once

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"

// Turns short lists of names into a declared circuit that tests can fill with equations. The
// constructor splits the latches into parallel lists of states, next states and initial values and
// declares all names at once; eq() then defines signals in the forest, and the first call of
// automaton() builds and sorts the automaton. Equations therefore belong before that call.
struct latch_decl {
  std::string state;
  std::string next;
  int init;
};

class circuit_builder {
 public:
  circuit_builder(const std::vector<latch_decl>& latches, std::set<std::string> inputs,
                  std::set<std::string> outputs, std::set<std::string> locals = {}) {
    std::list<std::string> states, nexts;
    for (const latch_decl& l : latches) {
      states.push_back(l.state);
      nexts.push_back(l.next);
      init_.push_back(l.init);
    }
    dec_ = std::make_unique<b_autom_dec>(states, nexts, inputs, outputs, locals);
  }
  ~circuit_builder() {
    // The automaton was built on a raw pointer to the declarations, so it has to go first.
    automaton_.reset();
    dec_.reset();
  }

  bddpp_manager& m() { return *dec_->manager_associe(); }
  bdd var(const std::string& name) { return m().Bdd_var_by_name(name); }
  long idx(const std::string& name) { return dec_->ident_associe(name); }
  void eq(const std::string& name, const bdd& exp) {
    dec_->wood_associee()->define(name, var(name), exp, 0, 0);
  }
  // The automaton over the equations given so far, sorted as after loading.
  b_automaton& automaton() {
    // Built once and kept: later calls return the same automaton without sorting again, so an
    // equation added afterwards is not in the order.
    if (!automaton_) {
      automaton_ = std::make_unique<b_automaton>(dec_.get(), init_.data());
      automaton_->sort();
    }
    return *automaton_;
  }
  b_autom_dec& dec() { return *dec_; }

  bdd NOT(const bdd& f) { return m().Bdd_not(f); }
  bdd AND(const bdd& f, const bdd& g) { return m().Bdd_and(f, g); }
  bdd OR(const bdd& f, const bdd& g) { return m().Bdd_or(f, g); }
  bdd XOR(const bdd& f, const bdd& g) { return m().Bdd_xor(f, g); }

 private:
  std::vector<int> init_;
  std::unique_ptr<b_autom_dec> dec_;
  std::unique_ptr<b_automaton> automaton_;
};
