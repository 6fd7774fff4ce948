// Initial state and the concrete next-state step.
#include "automaton/b_automaton.h"
#include "bdd/bdd_cube_walk.h"

namespace {

// Sum-of-products text of the concrete step's messages.
std::string step_text(bddpp_manager* m, const bdd& f) {
  return m->Print_sop_to_String_pref_suff("+", ".", "!", "", f, "", "", 1);
}

}  // namespace

// Conjoins one literal for each latch with a fixed start value: for the values 1, 0 and open, the
// result is variable 0 and not variable 1. With no fixed latch it stays the constant one.
bdd b_automaton::bdd_etat_init() {
  bddpp_manager* m = manager_associe();
  bdd result = m->Bdd_one();
  for (int k = 0; k < n_state_vars; ++k) {
    if (initial_values[k] == any_initial_value) continue;  // left open: either value starts
    bdd v = m->Bdd_var_by_index(k);
    result = m->Bdd_and(result, initial_values[k] == 1 ? v : m->Bdd_not(v));
  }
  return result;
}

int b_automaton::etat_init(int* values) {
  // A latch that may start with either value is left free (any_initial_value is literal_free).
  static_assert(any_initial_value == literal_free, "an open latch is a free literal");
  // Latch k is variable k, so the values copy place by place. The caller's array needs room for
  // every variable of the forest, the count returned.
  for (int k = 0; k < n_state_vars; ++k) values[k] = initial_values[k];
  int total = wood->Nb_bdd_vars();
  for (int i = n_state_vars; i < total; ++i) values[i] = literal_free;
  return total;
}

int b_automaton::evaluation_etat_suivant(int* in, int report, int* out) {
  const std::list<long> order = wood->earliest_sort();
  return evaluation_etat_suivant(std::vector<long>(order.begin(), order.end()), in, report, out);
}

// Evaluates the equations in the given order, each result going into `out` for later ones to read.
// An equation placed before one it depends on would see the value copied from `in` instead.
// Returns 1 when every equation got a value, 0 otherwise.
int b_automaton::evaluation_etat_suivant(const std::vector<long>& order, int* in, int report,
                                         int* out) {
  bddpp_manager* m = manager_associe();
  long total = m->Variables_number();
  for (long i = 0; i < total; ++i) out[i] = in[i];
  auto show = [&](const std::string& text) {
    if (show_message)
      show_message(text);
    else
      diagnostics().error(text);
  };

  std::string message;
  // A forest without equations has nothing to evaluate; only equations that cannot be ordered
  // are an error.
  if (order.empty() && wood->exp_number() > 0) {
    if (report != 0) show("ERROR IN SORTING EQUATIONS ... ");
    return 0;
  }
  int ok = 1;
  for (long v : order) {
    Bddexpression* e = wood->equation(v);
    int b = literal_free;
    if (e->bddexp.is_bound()) {
      b = Bdd_follow_values(*m, e->bddexp, out);
      if (b == literal_free) b = m->Bdd_eval_for_literal(e->bddexp, out);
    }
    out[v] = b;
    if (b != literal_free) continue;
    // The loop goes on after a failure, so one message covers each equation left without a value,
    // including those that failed because an earlier one did.
    ok = 0;
    if (report == 0) continue;
    message += "ERROR IN EVALUATION: \n\n";
    if (e->bddvar.is_bound())
      message += " because the variable " + step_text(m, e->bddvar) + "  depends on " +
                 step_text(m, m->Literals_to_bdd(out)) +
                 "\n\n and I don't know how to evaluate it!\n";
    else
      message += std::string(" left member of equation ") + " not defined\n";
  }
  if (ok == 0) {
    if (report != 0) show(message);
    return 0;
  }
  const circuit_layout places = layout();
  // The latches move only now because equations read the current state from these places while the
  // step is evaluated. With 3 latches, places 3 to 5 are copied to 0 to 2. A failed step returns
  // before this and leaves the current state in `out` as it was copied.
  for (long k = 0; k < places.latches(); ++k) out[places.latch_var(k)] = out[places.next_var(k)];
  return 1;
}
