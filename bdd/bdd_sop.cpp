// Sums of products in three modes: disjoint path cubes (0), an irredundant
// cover of prime implicants (1), and a cover built on essential primes (2).
#include <cstdlib>
#include <iostream>
#include <vector>

#include "bdd/bdd.h"

// Modes other than 1 and 2 fall to mode 0. The constant false gives an empty cover in modes 0 and
// 2, but in mode 1 a cover holding false itself.
void bddpp_manager::Bdd_sop(const bdd& f, std::list<bdd>& cover, int mode) {
  if (f.manager != this || f.node == nullptr) {
    Diagnostics().fatal("ERROR in bddpp_manager::Bdd_sop():\n   bdd : ", f,
                        ", is not allocated or associated with a bad BDD manager...");
  }
  if (mode == 1) Bdd_sop_1(f, cover);
  else if (mode == 2) Bdd_sop_2(f, cover);
  else Bdd_sop_0(f, cover);
}

void bddpp_manager::Bdd_sop_0(const bdd& f, std::list<bdd>& cover) {
  cover.clear();
  if (Bdd_is_one_tautologic(f)) {
    cover.push_back(f);
    return;
  }
  bdd rest = f;
  while (!Bdd_is_zero_tautologic(rest)) {
    bdd m = Bdd_satisfy(rest);
    // Taking m out of rest makes the next cube disjoint from the earlier ones and brings the loop
    // closer to false.
    rest = Bdd_and(rest, Bdd_not(m));
    cover.push_back(m);
  }
}

namespace {

// Replaces, from first to last, every element that the others still cover by FALSE.
void drop_redundant(bddpp_manager& m, const bdd& f, std::vector<bdd>& items) {
  // The items must add up to f. A dropped item becomes false at once, so later tests no longer
  // count on it, and of two equal items one stays. For ab, a'c and bc the first two are kept and
  // bc goes, as ab OR a'c is already f.
  for (std::size_t i = 0; i < items.size(); ++i) {
    bdd acc = m.Bdd_zero();
    for (std::size_t j = 0; j < items.size(); ++j)
      if (j != i) acc = m.Bdd_or(acc, items[j]);
    if (m.Bdd_equiv(acc, f)) items[i] = m.Bdd_zero();
  }
}

}  // namespace

void bddpp_manager::Bdd_sop_1(const bdd& f, std::list<bdd>& cover) {
  cover.clear();
  if (f.node == node_one) {
    cover.push_back(f);
    return;
  }
  std::list<bdd> paths;
  Bdd_sop_0(f, paths);
  std::vector<bdd> primes;
  std::vector<int> present(variables_number);
  for (const bdd& q : paths) {
    Present_variables(q, present.data());
    bdd cur = q;
    for (long i = 0; i < variables_number; ++i) {
      if (present[i] != 1) continue;
      // Quantifying variable i away drops its literal; the wider cube is kept if it still implies
      // f. One pass is enough, since a literal that a narrow cube needs is needed by a wider one
      // too. For a OR b, the path a'b widens to b.
      bdd cand = Bdd_exist(cur, Bdd_var_by_index(i));
      if (Bdd_is_one_tautologic(Bdd_reduce(f, cand))) cur = cand;
    }
    primes.push_back(cur);
  }
  drop_redundant(*this, f, primes);
  for (const bdd& p : primes)
    if (!Bdd_is_zero_tautologic(p)) cover.push_back(p);
}

void bddpp_manager::Bdd_sop_2(const bdd& f, std::list<bdd>& cover) {
  std::list<bdd> essentials, others;
  Bdd_essential_implicants(f, essentials, others);
  cover = essentials;
  bdd acc = Bdd_zero();
  for (const bdd& e : essentials) acc = Bdd_or(acc, e);
  bool progress = true;
  while (!Bdd_equiv(acc, f) && progress) {
    progress = false;
    for (const bdd& p : others) {
      // Primes disjoint from the part already covered come first; when none is left, the loop
      // below adds primes that still widen acc.
      if (Bdds_excl(acc, p)) {
        cover.push_back(p);
        acc = Bdd_or(p, acc);
        progress = true;
        break;
      }
    }
  }
  if (!progress) {
    for (const bdd& p : others) {
      if (Bdd_equiv(acc, f)) break;
      const bdd wider = Bdd_or(p, acc);
      if (wider != acc) {
        cover.push_back(p);
        acc = wider;
      }
    }
  }
  std::list<bdd> mode1;
  Bdd_sop_1(f, mode1);
  // On equal length the cover built on essentials stays.
  if (mode1.size() < cover.size()) cover = mode1;
}

void bddpp_manager::Bdd_essential_implicants(const bdd& f, std::list<bdd>& essentials,
                                             std::list<bdd>& others) {
  std::list<bdd> primes;
  Bdd_prime_implicants(f, primes);
  essentials.clear();
  others.clear();
  const std::vector<bdd> all(primes.begin(), primes.end());
  // Each prime is tested against the full set, not against those still kept, so leaving out all of
  // others at once may lose part of f.
  for (std::size_t i = 0; i < all.size(); ++i) {
    bdd acc = Bdd_zero();
    for (std::size_t j = 0; j < all.size(); ++j)
      if (j != i) acc = Bdd_or(acc, all[j]);
    (Bdd_equiv(acc, f) ? others : essentials).push_back(all[i]);
  }
}

void bddpp_manager::Bdd_prime_implicants(const bdd& f, std::list<bdd>& primes) {
  primes.clear();
  if (f.node == node_one) {
    primes.push_back(f);
    return;
  }
  Tdd tree(this, f);
  tree.Bdd_prime_implicants(primes);
}
