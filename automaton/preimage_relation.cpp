/*
 * Builds the clusters once, then computes each preimage in one pass over them. Entry c of
 * next_cubes_ holds the variables to quantify with entry c of clusters_, so the two grow together.
 * Check usable() first: when it is false both are empty and preimage returns its target unchanged.
 */
#include "automaton/preimage_relation.h"

#include <unordered_set>

#include "bdd/bdd_walks.h"

preimage_relation::preimage_relation(bddpp_manager* m, const std::vector<latch>& latches,
                                     std::size_t cluster_limit)
    : m_(m) {
  std::vector<const latch*> kept;
  std::unordered_set<long> kept_vars;
  for (const latch& l : latches) {
    if (l.function == l.next_var) continue;
    kept.push_back(&l);
    kept_vars.insert(m->Bdd_if_index(l.next_var));
  }
  for (const latch* l : kept)
    for (long v : m->set_of_index_depend_on(l->function))
      if (kept_vars.count(v) != 0) usable_ = false;
  if (!usable_) return;

  for (const latch* l : kept) {
    bdd relation = m->Bdd_xnor(l->next_var, l->function);
    if (!clusters_.empty()) {
      bdd merged = m->Bdd_and(clusters_.back(), relation);
      // Only the last cluster is tried, and a relation that is over the limit by itself still gets
      // its own.
      if (Bdd_node_count(merged) <= cluster_limit) {
        clusters_.back() = merged;
        next_cubes_.back() = m->Bdd_and(next_cubes_.back(), l->next_var);
        continue;
      }
    }
    clusters_.push_back(relation);
    next_cubes_.push_back(l->next_var);
  }
}

bdd preimage_relation::preimage(const bdd& target) const {
  bdd r = target;
  for (std::size_t c = 0; c < clusters_.size(); ++c)
    r = m_->Bdd_and_exist(r, clusters_[c], next_cubes_[c]);
  return r;
}
