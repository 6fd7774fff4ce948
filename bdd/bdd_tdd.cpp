/*
 * Lists the prime implicants of a function by splitting it on its top variable into three
 * subtrees: then, else, and the conjunction of both. The constructor builds the whole tree,
 * Bdd_implicants_loc walks it while a cube grows on the way down, and Bdd_prime_implicants drops
 * cubes that imply another.
 */
#include <iostream>

#include "bdd/bdd.h"

Tdd::Tdd(bddpp_manager* m, bdd f) : manager(m) {
  if (m == nullptr) {
    default_diag_sink().error("in Tdd::Tdd() : error: bdd manager not yet created !");
    return;
  }
  if (m->Bdd_is_tautology(f)) {
    function = f;
    return;
  }
  function = m->Bdd_if(f);
  const bdd t = m->Bdd_then(f);
  const bdd e = m->Bdd_else(f);
  then_tdd = new Tdd(m, t);
  else_tdd = new Tdd(m, e);
  // An implicant without the top variable must imply both cofactors, hence their conjunction.
  both_tdd = new Tdd(m, m->Bdd_and(t, e));
}

Tdd::~Tdd() {
  delete then_tdd;
  delete else_tdd;
  delete both_tdd;
}

void Tdd::Bdd_implicants_loc(bdd cube, std::list<bdd>& found) {
  if (manager->Bdd_is_zero_tautologic(function)) return;
  if (manager->Bdd_is_one_tautologic(function)) {
    for (bdd& q : found) {
      // For a OR b with a on top, found goes from a, a'b to a, b.
      if (manager->Bdd_imply(q, cube)) {
        q = cube;
        return;
      }
    }
    found.push_back(cube);
    return;
  }
  then_tdd->Bdd_implicants_loc(manager->Bdd_and(cube, function), found);
  else_tdd->Bdd_implicants_loc(manager->Bdd_and(cube, manager->Bdd_not(function)), found);
  both_tdd->Bdd_implicants_loc(cube, found);
}

void Tdd::Bdd_prime_implicants(std::list<bdd>& primes) {
  std::list<bdd> found;
  Bdd_implicants_loc(manager->Bdd_one(), found);
  for (auto r = found.begin(); r != found.end(); ++r) {
    if (manager->Bdd_is_zero_tautologic(*r)) continue;
    // Looking forward is enough: a wider cube replaces the first one that implies it, so other
    // narrower ones lie behind it.
    for (auto q = std::next(r); q != found.end(); ++q)
      if (manager->Bdd_imply(*q, *r)) *q = manager->Bdd_zero();
  }
  primes.clear();
  for (const bdd& p : found)
    if (!manager->Bdd_is_zero_tautologic(p)) primes.push_back(p);
}
