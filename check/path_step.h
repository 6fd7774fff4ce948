// One step of an exploration path. A path is its last step: every step points
// to the step before it, so the paths that a breadth-first exploration extends
// share their common beginning and a new path costs one step at any depth.
#pragma once

#include <memory>
#include <vector>

#include "bdd/bdd.h"

struct path_step {
  // Releases the steps before it that nothing else holds one by one, so that
  // dropping a path a million steps long does not recurse a million times.
  ~path_step() {
    std::shared_ptr<const path_step> p = std::move(before);
    while (p && p.use_count() == 1) {
      std::shared_ptr<const path_step> earlier = std::move(p->before);
      p = std::move(earlier);
    }
  }

  mutable std::shared_ptr<const path_step> before;  // null for the initial state
  bdd input;                                // condition of the transition into `state`
  bdd output;                               // outputs of that transition
  // The state the transition leads to. A check may let it go once the state is
  // expanded: printing a path reads only the conditions and outputs.
  mutable bdd state;
};

using path_ptr = std::shared_ptr<const path_step>;

inline path_ptr first_step(const bdd& initial_state) {
  return std::make_shared<const path_step>(path_step{nullptr, bdd(), bdd(), initial_state});
}

inline path_ptr next_step(path_ptr before, const bdd& input, const bdd& output, const bdd& state) {
  return std::make_shared<const path_step>(path_step{std::move(before), input, output, state});
}

// The steps of the path from its initial state to `last`.
inline std::vector<const path_step*> steps_from_start(const path_step* last) {
  std::vector<const path_step*> steps;
  for (const path_step* s = last; s != nullptr; s = s->before.get()) steps.push_back(s);
  return std::vector<const path_step*>(steps.rbegin(), steps.rend());
}
