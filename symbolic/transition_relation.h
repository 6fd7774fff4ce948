// The transition relation of a traversal model as a list of clusters, each the
// conjunction of the relations next_k <-> f_k of a few latches (and of the
// invariant constraints, which every transition taken keeps), with the
// variables each cluster is the last to read: the image of a set of states
// conjoins the clusters one after the other and quantifies every current-state
// variable, input and free signal as soon as no later cluster reads it.
#pragma once

#include <cstddef>
#include <vector>

#include "symbolic/traversal_model.h"

namespace symbolic_detail {

class transition_relation {
 public:
  // Clusters grow while their conjunction stays within `cluster_limit` nodes.
  transition_relation(traversal_model& model, std::size_t cluster_limit);

  // The states reachable in one clock from `states` (a set over the current-state variables).
  bdd image(const bdd& states);
  std::size_t clusters() const { return clusters_.size(); }

 private:
  traversal_model& model_;
  std::vector<bdd> clusters_;
  std::vector<bdd> quantify_after_;  // cube of the variables cluster i is the last to read
  bdd quantify_first_;               // current variables and inputs that no cluster reads
};

}  // namespace symbolic_detail
