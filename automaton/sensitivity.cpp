// Input sensitivity: the input conditions that decide every equation feeding one output.
#include <deque>
#include <sstream>

#include "automaton/b_automaton.h"

namespace {

// Sum-of-products text of the sensitivity trace.
std::string sop(bddpp_manager* m, const bdd& f) {
  std::ostringstream text;
  m->Print_sop("+", ".", "!", "", text, f, 2);
  return text.str();
}

}  // namespace

// Works breadth first from the condition 1: a condition under which every equation of the cone
// becomes constant goes to the result, any other is replaced in the queue by two halves. The
// conditions returned are therefore pairwise disjoint and together cover all inputs.
std::list<bdd> b_automaton::sensibilite_entrees(bdd state, long index) {
  bddpp_manager* m = manager_associe();
  const diag_sink& diag = diagnostics();
  // The trace is large; its texts are built only when someone reads them.
  if (diag.tracing())
    diag.trace("call sensibilite_entrees()\nSENSIBILITE ENTREES pour ETAT:\n", sop(m, state));

  std::list<long> order = wood->latest_sort();
  std::set<long> none;
  std::set<long> cone = wood->up_dependances(index, 0, none);
  std::list<bdd> result;
  std::deque<bdd> queue{m->Bdd_one()};
  while (!queue.empty()) {
    bdd f = queue.front();
    queue.pop_front();
    // Only f is queued, so the constants found under the parent condition are worked out again
    // here.
    bdd d = m->Bdd_and(f, state);
    if (diag.tracing()) diag.trace("---> ", queue.size(), ": ", sop(m, f));
    bool decided = true;
    for (long v : order) {
      if (cone.count(v) == 0) continue;
      Bddexpression* e = wood->equation(v);
      bdd r = m->Bdd_reduce(e->bddexp, d);
      if (m->Bdd_is_tautology(r, 0)) {
        // Adding the decided value to d lets equations later in the order simplify by it; one
        // placed earlier would miss it.
        d = m->Bdd_and(d, m->Bdd_not(e->bddvar));
      } else if (m->Bdd_is_tautology(r, 1)) {
        d = m->Bdd_and(d, e->bddvar);
      } else {
        if (diag.tracing()) diag.trace("exp bloquante:", *e, "\napres reduction: ", sop(m, r));
        bdd x = m->Bdd_if(r);
        // With f = 1 and x = a, the queue receives a, then !a.
        queue.push_back(m->Bdd_and(x, f));
        queue.push_back(m->Bdd_and(m->Bdd_not(x), f));
        decided = false;
        break;
      }
    }
    if (decided) result.push_back(f);
  }
  diag.trace("sensibilite terminee ...");
  return result;
}
