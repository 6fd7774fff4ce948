// Input sensitivity: the input conditions that decide every equation feeding one output.
#include <deque>
#include <iostream>

#include "automaton/b_automaton.h"

namespace {

// Sum-of-products text of the sensitivity trace.
void trace(bddpp_manager* m, const bdd& f) { m->Print_sop("+", ".", "!", "", std::cerr, f, 2); }

}  // namespace

std::list<bdd> b_automaton::sensibilite_entrees(bdd state, long index) {
  bddpp_manager* m = manager_associe();
  std::cerr << "call sensibilite_entrees()" << std::endl
            << "SENSIBILITE ENTREES pour ETAT:" << std::endl;
  trace(m, state);
  std::cerr << std::endl;

  std::list<long> order = wood->latest_sort();
  std::set<long> none;
  std::set<long> cone = wood->up_dependances(index, 0, none);
  Bddexpression** table = wood->Exp_table();
  std::list<bdd> result;
  std::deque<bdd> queue{m->Bdd_one()};
  while (!queue.empty()) {
    bdd f = queue.front();
    queue.pop_front();
    bdd d = m->Bdd_and(f, state);
    std::cerr << "---> " << queue.size() << ": ";
    trace(m, f);
    std::cerr << std::endl;
    bool decided = true;
    for (long v : order) {
      if (cone.count(v) == 0) continue;
      Bddexpression* e = table[v];
      bdd r = m->Bdd_reduce(e->bddexp, d);
      if (m->Bdd_is_tautology(r, 0)) {
        d = m->Bdd_and(d, m->Bdd_not(e->bddvar));
      } else if (m->Bdd_is_tautology(r, 1)) {
        d = m->Bdd_and(d, e->bddvar);
      } else {
        std::cerr << "exp bloquante:" << *e << std::endl << "apres reduction: ";
        trace(m, r);
        std::cerr << std::endl;
        bdd x = m->Bdd_if(r);
        queue.push_back(m->Bdd_and(x, f));
        queue.push_back(m->Bdd_and(m->Bdd_not(x), f));
        decided = false;
        break;
      }
    }
    if (decided) result.push_back(f);
  }
  std::cerr << "sensibilite terminee ..." << std::endl;
  return result;
}
