// The next-state relation of a circuit as a conjunction of clusters, each the relation
// next_k <-> f_k of a few latches, for the preimage of a set of next states. The preimage
// conjoins the clusters one after the other and quantifies the next-state variables of each
// as soon as it is conjoined (no other cluster reads them), instead of substituting every
// next-state function into the set in turn. Both give the same function.
#pragma once

#include <cstddef>
#include <vector>

#include "bdd/bdd.h"

class preimage_relation {
 public:
  struct latch {
    bdd next_var;  // the next-state variable
    bdd function;  // its function over the current state, the inputs and the free signals
  };
  // A latch whose function is its own next-state variable (no table defines it) takes any
  // value: it is left out and its variable stays in the preimage. Clusters grow while their
  // conjunction stays within `cluster_limit` nodes.
  preimage_relation(bddpp_manager* m, const std::vector<latch>& latches,
                    std::size_t cluster_limit = default_cluster_limit);

  // False when a function reads the next-state variable of a latch it leaves in: then the
  // substitutions depend on their order and only composing one by one gives their result.
  bool usable() const { return usable_; }
  // The set of (state, inputs, free signals) whose next state lies in `target`, a set over
  // the next-state variables (and free signals, which stay as they are).
  bdd preimage(const bdd& target) const;

  static constexpr std::size_t default_cluster_limit = 2'500;

 private:
  bddpp_manager* m_;
  bool usable_ = true;
  std::vector<bdd> clusters_;
  std::vector<bdd> next_cubes_;  // by cluster: the cube of its next-state variables
};
