// Simplification of the forest under an assertion, propagation of the constant equations
// into their readers, and the choice of the next splitting cube.
#include <algorithm>
#include <iterator>

#include "expr/bddexpression.h"

// Rewrites bound equations modulo an assertion and keeps the readers lists in step with the
// variables they use. Equations that are constant are then substituted into their readers until a
// pass changes nothing, and dropped unless their usertype is in keep. The splitting cube comes
// from the first non-constant equation in latest_sort order, or is the constant one when there is
// none.
void Bddexpressionwood::reduce_expressions(bdd assertion, std::list<int>& keep) {
  for (long i : exp_indexes) {
    Bddexpression* e = exp_table[i].get();
    if (e == nullptr || !e->bddexp.is_bound() || e->abstraction != 0) continue;
    bdd reduced = manager->Bdd_reduce(e->bddexp, assertion);
    if (reduced == e->bddexp) continue;  // same function, same support: nothing to update
    // The old support must be read before bddexp is overwritten: with {2,5,7} before and {2,9}
    // after, 9 gains reader i while 5 and 7 lose it.
    std::set<long> before = e->set_of_index_used_variables();
    e->bddexp = reduced;
    e->build_normal_dependances();
    std::set<long> after = e->set_of_index_used_variables();
    std::vector<long> gained, lost;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(gained));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(lost));
    for (long v : gained)
      if (v >= 0 && v < nb_bdd_vars) add_reader(v, i);
    for (long v : lost)
      if (v >= 0 && v < nb_bdd_vars) drop_reader(v, i);
  }
  constants_propagation(keep);
}

void Bddexpressionwood::constants_propagation(std::list<int>& keep) {
  std::set<long> removed;
  bool propagated = true;
  // A reader that becomes constant may sit at an index this pass has already gone by, hence the
  // repeated passes.
  while (propagated) {
    propagated = false;
    for (long i : exp_indexes) {
      Bddexpression* e = exp_table[i].get();
      if (e == nullptr || readers[i].empty() || e->abstraction != 0) continue;
      bdd lit;
      if (manager->Bdd_is_tautology(e->bddexp, 1))
        lit = manager->Bdd_var_by_index(i);
      else if (manager->Bdd_is_tautology(e->bddexp, 0))
        lit = manager->Bdd_not(manager->Bdd_var_by_index(i));
      else
        continue;
      // If equation 4 is constant 0, lit is NOT x4 and a reader x4 OR x6 becomes x6.
      for (long r : readers[i]) {
        Bddexpression* reader = exp_table[r].get();
        if (reader == nullptr || reader->abstraction != 0) continue;
        reader->bddexp = manager->Bdd_reduce(reader->bddexp, lit);
        reader->internal_build_dependances();
      }
      propagated = true;
      if (std::find(keep.begin(), keep.end(), e->usertype) == keep.end()) {
        exp_table[i].reset();
        removed.insert(i);
      }
      // The empty list makes later passes skip a kept constant, which would otherwise set
      // propagated every time.
      readers[i].clear();
    }
  }
  // Erasing inside the range-for over exp_indexes would invalidate its iterator, so removals wait
  // until here.
  for (long i : removed) exp_indexes.erase(i);
  if (!removed.empty()) ordered_stale_ = true;
  internal_global_build_dependances();
}

bdd Bddexpressionwood::reduce_proposition_by_assertion() {
  for (long j : latest_sort()) {
    Bddexpression* e = exp_table[j].get();
    if (e != nullptr && e->bddexp.is_bound() && !manager->Bdd_is_tautology(e->bddexp))
      return manager->Bdd_one_implicant(e->bddexp);
  }
  return manager->Bdd_one();
}
