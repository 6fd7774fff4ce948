#include "symbolic/transition_relation.h"

#include <algorithm>
#include <set>

namespace symbolic_detail {

namespace {

struct part {
  bdd relation;
  std::set<long> quantifiable;  // ids of the current variables, inputs and free signals read
};

// Greedy order: next, the part with the most variables that no other remaining part
// reads (they can go right after it), then the one reading the fewest variables.
std::vector<part> schedule(std::vector<part> parts) {
  std::vector<part> ordered;
  while (!parts.empty()) {
    std::size_t best = 0;
    long best_private = -1;
    std::size_t best_support = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      long alone = 0;
      for (long v : parts[i].quantifiable) {
        bool elsewhere = false;
        for (std::size_t j = 0; j < parts.size() && !elsewhere; ++j)
          elsewhere = j != i && parts[j].quantifiable.count(v) != 0;
        if (!elsewhere) ++alone;
      }
      std::size_t support = parts[i].quantifiable.size();
      if (alone > best_private || (alone == best_private && support < best_support)) {
        best = i;
        best_private = alone;
        best_support = support;
      }
    }
    ordered.push_back(std::move(parts[best]));
    parts.erase(parts.begin() + static_cast<long>(best));
  }
  return ordered;
}

}  // namespace

transition_relation::transition_relation(traversal_model& model, std::size_t cluster_limit)
    : model_(model) {
  bddpp_manager& m = model.manager();
  std::set<long> quantifiable;
  for (long id : model.ops().cube_ids(model.current_cube())) quantifiable.insert(id);
  for (long id : model.ops().cube_ids(model.input_cube())) quantifiable.insert(id);

  std::vector<part> parts;
  for (int k = 0; k < model.latches(); ++k) {
    model.ops().poll();
    part p;
    p.relation = m.Bdd_xnor(model.next_var(k), model.next_function(k));
    for (long id : m.set_of_id_depend_on(model.next_function(k)))
      if (quantifiable.count(id) != 0) p.quantifiable.insert(id);
    parts.push_back(std::move(p));
  }
  // Only transitions where every constraint holds are taken: the constraint is one more
  // part, with no next-state variable.
  if (!m.Bdd_is_one_tautologic(model.constraint())) {
    part p;
    p.relation = model.constraint();
    for (long id : m.set_of_id_depend_on(p.relation))
      if (quantifiable.count(id) != 0) p.quantifiable.insert(id);
    parts.push_back(std::move(p));
  }
  parts = schedule(std::move(parts));

  std::vector<std::set<long>> reads;
  for (part& p : parts) {
    model.ops().poll();
    if (!clusters_.empty()) {
      bdd merged = m.Bdd_and(clusters_.back(), p.relation);
      if (model.ops().node_count(merged) <= cluster_limit) {
        clusters_.back() = merged;
        reads.back().insert(p.quantifiable.begin(), p.quantifiable.end());
        continue;
      }
    }
    clusters_.push_back(p.relation);
    reads.push_back(p.quantifiable);
  }

  // Each variable goes with the last cluster that reads it; unread ones at once.
  std::vector<bdd> after(clusters_.size(), m.Bdd_one());
  quantify_first_ = m.Bdd_one();
  for (long v : quantifiable) {
    long last = -1;
    for (std::size_t c = 0; c < reads.size(); ++c)
      if (reads[c].count(v) != 0) last = static_cast<long>(c);
    bdd var = m.Bdd_var_by_id(v);
    if (last < 0)
      quantify_first_ = m.Bdd_and(quantify_first_, var);
    else
      after[last] = m.Bdd_and(after[last], var);
  }
  quantify_after_ = std::move(after);
}

bdd transition_relation::image(const bdd& states) {
  bddpp_manager& m = model_.manager();
  bdd_adapter& ops = model_.ops();
  bdd r = ops.exist_cube(states, quantify_first_);
  for (std::size_t c = 0; c < clusters_.size(); ++c) {
    ops.poll();
    r = ops.and_exist(r, clusters_[c], quantify_after_[c]);
  }
  if (model_.latches() == 0) return r;  // no latch: the one state, or none
  return m.Bdd_is_tautology(r) ? r : ops.permute(r, model_.next_to_current());
}

}  // namespace symbolic_detail
