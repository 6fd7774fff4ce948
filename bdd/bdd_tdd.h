#pragma once
// Ternary decision tree used to enumerate the prime implicants of a function:
// per level, the implicants with the top variable positive, negative, or absent.
#include <list>

#include "bdd/bdd.h"

class Tdd {
 public:
  Tdd(bddpp_manager* m, bdd f);
  ~Tdd();
  Tdd(const Tdd&) = delete;
  Tdd& operator=(const Tdd&) = delete;

  void Bdd_implicants_loc(bdd cube, std::list<bdd>& found);
  void Bdd_prime_implicants(std::list<bdd>& primes);

  bddpp_manager* manager;
  bdd function;
  Tdd* then_tdd = nullptr;
  Tdd* else_tdd = nullptr;
  Tdd* both_tdd = nullptr;
};
