// The expression forest: one named boolean equation per defined signal of a circuit,
// all over one BDD manager, indexed by the variable index of the signal they define.
#pragma once

#include <list>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "bdd/bdd.h"

class Bddexpressionwood;

// One equation "signal = function". The forest that holds an equation owns it; an equation
// enters a forest through Bddexpressionwood::define or learn_expression, never on its own.
class Bddexpression {
 public:
  Bddexpressionwood* wood = nullptr;  // forest it belongs to; not owned, may be null
  std::string name;                   // the defined signal, as written in the source file
  bdd bddvar;                         // the defined signal as a manager variable
  int abstraction = 1;                // 1: no BDD right-hand side (abstract, or no forest)
  std::string expdef;                 // name of an abstract definition; empty here
  bdd bddexp;                         // the right-hand side
  long w = 1;                         // weight
  std::vector<long> dependances;      // variable indices in the support of bddexp, increasing
  long early_date = 0;                // see Bddexpressionwood::compute_dates
  int usertype = 0;                   // 1 marks next-state and output equations

  // Builds the equation over `wood`'s manager (abstract when `wood` is null); registers
  // nothing: Bddexpressionwood::define builds and registers in one step.
  Bddexpression(std::string name, Bddexpressionwood* wood, bdd var, bdd exp, long early);
  // Copy of `src` re-expressed in `wood`'s manager; not registered anywhere.
  Bddexpression(Bddexpressionwood* wood, Bddexpression& src);
  Bddexpression(const Bddexpression&) = delete;
  Bddexpression& operator=(const Bddexpression&) = delete;
  ~Bddexpression() = default;

  void internal_build_dependances();  // dependances := support of bddexp
  void build_normal_dependances();    // grows the forest's tables, then the above
  std::set<long> set_of_index_used_variables() const;  // dependances plus own variable

  void setUserType(int t) { usertype = t; }
  int getUserType() const { return usertype; }
};

// Text form: "(address) <name> [type:u]" then "var = sum-of-products  weight: w usertype: u".
std::ostream& operator<<(std::ostream& os, const Bddexpression& e);

// All equations of one circuit over one manager. Owns its equations, never the manager.
// Tables are indexed by variable index and valid below Nb_bdd_vars().
class Bddexpressionwood {
 public:
  explicit Bddexpressionwood(bddpp_manager* manager);
  // Deep copy over the source's manager: new equation objects, same functions, same dates.
  explicit Bddexpressionwood(Bddexpressionwood* src);
  Bddexpressionwood(const Bddexpressionwood&) = delete;
  Bddexpressionwood& operator=(const Bddexpressionwood&) = delete;
  // Frees the equations it holds (and those it replaced), never the manager.
  ~Bddexpressionwood();

  bdd New_var_last(const std::string& name);  // declares a variable last in the order
  // Declares each of `names` last in the order, as New_var_last does one by one.
  void New_vars_last(const std::vector<std::string>& names);
  void update_bdd_vars();                      // grows the tables to the manager's size
  // Makes room for `total` variables in the manager's tables and in the forest's, so that
  // declaring them in several lists copies no table.
  void reserve_vars(int total);
  // Builds the equation "name = exp" (`var` is the variable of `name`), registers it and
  // returns it; `late` becomes the late date of the defined variable. The forest owns it.
  Bddexpression* define(const std::string& name, bdd var, bdd exp, long early, long late);
  // Takes `e` over and registers it under its variable index; an equation without a valid
  // variable is reported and dropped. An equation replaced at the same index stays valid
  // (it is not freed before the forest is).
  void learn_expression(std::unique_ptr<Bddexpression> e);
  int exp_number() const { return static_cast<int>(exp_indexes.size()); }
  Bddexpression* exp(int n) const;  // n-th equation in increasing variable index
  // The equation that defines variable `index`; null when it has none.
  Bddexpression* equation(long index) const {
    return index >= 0 && index < nb_bdd_vars ? exp_table[index].get() : nullptr;
  }
  // The variable indices that have an equation, in increasing order.
  const std::set<long>& indexes() const { return exp_indexes; }
  int Nb_bdd_vars() const { return nb_bdd_vars; }
  // Early dates, late dates and nb_level back to 0, so that compute_dates starts afresh.
  void reset_dates();
  // Where the forest reports: its manager's sink.
  const diag_sink& diagnostics() const {
    return manager != nullptr ? manager->Diagnostics() : default_diag_sink();
  }
  void internal_global_build_dependances();
  std::set<long> up_dependances(long index, long depth, std::set<long>& acc);

  // Dating, evaluation orders and loop detection. compute_dates dates an undated forest and
  // returns nb_level; propagate_dates is its form by propagation, which it falls back on when
  // the equations form a loop.
  long compute_dates();
  long propagate_dates();
  void early_propagation(long index, long date);
  void late_propagation(long index, long date);
  std::list<long> earliest_sort() const;  // by increasing early date, ties by index
  std::list<long> latest_sort() const;    // by decreasing late date, ties by index
  std::list<long> loop_detection();

  // Simplification under assertions.
  void constants_propagation(std::list<int>& keep);
  void reduce_expressions(bdd assertion, std::list<int>& keep);
  bdd reduce_proposition_by_assertion();

  bddpp_manager* manager;
  int nb_bdd_vars = 0;                       // variables covered by the tables
  int capacity = 1;                          // allocated table length
  // By index: the equations that read the variable, in increasing order. Sorted vectors
  // rather than sets: most are empty or short, and a forest holds one per variable.
  std::vector<std::vector<long>> readers;
  std::vector<int> late_dates;               // by index: late date of the variable
  long nb_level = 0;                         // one more than the largest date; 0: undated

 private:
  void grow_tables(int new_capacity);
  void add_reader(long variable, long reader);
  void drop_reader(long variable, long reader);
  const std::vector<long>& ordered_indexes() const;
  std::set<long> exp_indexes;                             // indices that have an equation
  std::vector<std::unique_ptr<Bddexpression>> exp_table;  // by index: the defining equation
  std::vector<std::unique_ptr<Bddexpression>> replaced_;  // replaced by learn_expression
  // exp_indexes as a vector, rebuilt on demand after it changed: exp(n) is then constant time.
  mutable std::vector<long> ordered_;
  mutable bool ordered_stale_ = true;
};
