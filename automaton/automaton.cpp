// The automaton on a circuit's declarations: names, counts, equations by name and sorting.
#include "automaton/b_automaton.h"

b_automaton::b_automaton(b_autom_dec* d, int* init)
    : n_state_vars(d->n_state_vars),
      n_inputs(d->n_inputs),
      n_outputs(d->n_outputs),
      n_locals(d->n_locals),
      wood(d->wood),
      initial_values(d->n_state_vars, 0),
      dec(d) {
  if (init != nullptr) initial_values.assign(init, init + n_state_vars);
  keep_outputs_registers_equations();
}

void b_automaton::keep_outputs_registers_equations() {
  Bddexpression** table = wood->Exp_table();
  long n = n_state_vars;
  long limit = wood->Nb_bdd_vars();
  for (long k = 0; k < n; ++k)
    if (n + k < limit && table[n + k] != nullptr) table[n + k]->setUserType(1);
  long first_output = 2 * n + n_inputs;
  for (long k = 0; k < n_outputs; ++k)
    if (first_output + k < limit && table[first_output + k] != nullptr)
      table[first_output + k]->setUserType(1);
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

std::list<std::string> b_automaton::state_vars_list() const {
  return std::list<std::string>(dec->state_var_names.begin(), dec->state_var_names.end());
}

std::list<std::string> b_automaton::next_state_vars_list() const {
  return std::list<std::string>(dec->next_state_var_names.begin(),
                                dec->next_state_var_names.end());
}

bdd b_automaton::bdd_exp_ident_associe(const std::string& name) {
  long v = manager_associe()->Index_var_by_name(name);
  if (v < 0 || v >= wood->Nb_bdd_vars() || wood->Exp_table()[v] == nullptr) return bdd();
  return wood->Exp_table()[v]->bddexp;
}

std::list<long> b_automaton::sort() {
  for (int i = 0; i < wood->exp_number(); ++i) {
    Bddexpression* e = wood->exp(i);
    e->early_date = 0;
    if (e->wood == nullptr) {
      diagnostics().error("internal error in Bddexpression::setLateDate(): no wood found!");
      continue;
    }
    if (e->bddvar.node == nullptr) continue;
    long v = e->wood->manager->Bdd_if_index(e->bddvar);
    if (v >= 0 && v < e->wood->nb_bdd_vars) e->wood->late_dates[v] = 0;
  }
  // Dating starts from scratch, so a second sort dates the forest again instead of keeping
  // the dates just cleared.
  wood->nb_level = 0;
  wood->compute_dates();
  return wood->loop_detection();
}
