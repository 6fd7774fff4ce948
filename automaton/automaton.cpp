// The automaton on a circuit's declarations: names, counts, equations by name and sorting.
#include "automaton/b_automaton.h"

// Copies the counts and borrows the forest of the declarations. Every latch starts at 0 when
// `init` is null; otherwise exactly n_state_vars entries are read from it. The equations are
// marked last, as that needs both the counts and the forest.
b_automaton::b_automaton(b_autom_dec* d, int* init)
    : n_state_vars(d->n_state_vars),
      n_inputs(d->n_inputs),
      n_outputs(d->n_outputs),
      n_locals(d->n_locals),
      wood(d->wood_associee()),
      initial_values(d->n_state_vars, 0),
      dec(d) {
  if (init != nullptr) initial_values.assign(init, init + n_state_vars);
  keep_outputs_registers_equations();
}

// The layout turns each latch or output number into the variable index under which the forest is
// asked for its equation. A variable without an equation gives null and is skipped.
void b_automaton::keep_outputs_registers_equations() {
  const circuit_layout places = layout();
  for (long k = 0; k < places.latches(); ++k)
    if (Bddexpression* e = wood->equation(places.next_var(k))) e->setUserType(1);
  for (long k = 0; k < places.outputs(); ++k)
    if (Bddexpression* e = wood->equation(places.output_var(k))) e->setUserType(1);
}

std::string b_automaton::nom_input(int k) const {
  if (k >= 0 && k < n_inputs) return dec->input_names[k];
  diagnostics().error("dans b_automaton::nom_input() : indice hors limite !");
  return "?";
}

std::string b_automaton::nom_output(int k) const {
  if (k >= 0 && k < n_outputs) return dec->output_names[k];
  diagnostics().error("dans b_automaton::nom_output() : indice hors limite !");
  return "?";
}

// Builds a new list in the order of the declarations, so changing it leaves the automaton's names
// alone.
std::list<std::string> b_automaton::state_vars_list() const {
  return std::list<std::string>(dec->state_var_names.begin(), dec->state_var_names.end());
}

std::list<std::string> b_automaton::next_state_vars_list() const {
  return std::list<std::string>(dec->next_state_var_names.begin(),
                                dec->next_state_var_names.end());
}

// Goes from the name to its variable index, then to the equation of that variable. Callers must be
// ready for an unbound bdd.
bdd b_automaton::bdd_exp_ident_associe(const std::string& name) {
  const Bddexpression* e = wood->equation(manager_associe()->Index_var_by_name(name));
  return e != nullptr ? e->bddexp : bdd();
}

std::list<long> b_automaton::sort() {
  // Dating starts from scratch, so a second sort dates the forest again instead of keeping
  // the dates of the first.
  wood->reset_dates();
  wood->compute_dates();
  // Runs last, once the forest carries fresh dates; callers should check that the list is empty
  // before they evaluate the circuit.
  return wood->loop_detection();
}
