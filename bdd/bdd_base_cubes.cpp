/*
 * Adds literals one node at a time, highest index first, because each node needs the edge of the
 * cube below it. The constructor keeps these edges in suffix_; cube_with starts from one and
 * merges the remaining base literals with its own.
 */
#include "bdd/bdd_base_cubes.h"

#include <algorithm>

using bdd_detail::internals;

bdd_base_cubes::bdd_base_cubes(bddpp_manager& m, literal_list& base) : m_(m), base_(base) {
  std::sort(base_.begin(), base_.end());
  suffix_.resize(base_.size() + 1);
  suffix_[base_.size()] = {internals::one(m_), bdd_link_normal};
  for (std::size_t k = base_.size(); k-- > 0;) suffix_[k] = place(base_[k], suffix_[k + 1]);
}

bdd bdd_base_cubes::cube_with(literal_list& extra) {
  std::sort(extra.begin(), extra.end());
  std::size_t k = 0;
  if (!extra.empty()) {
    const long highest = extra.back().first;
    // The value 2 sorts after 0 and 1, so k is the first base literal with an index above highest.
    // With base indices 1, 4, 7 and extra index 5, k is 2: suffix_[2] covers 7, then 5, 4 and 1
    // are placed.
    k = static_cast<std::size_t>(
        std::upper_bound(base_.begin(), base_.end(), std::make_pair(highest, 2)) - base_.begin());
  }
  edge at = suffix_[k];
  // The literals above the suffix, from the highest index down.
  auto b = base_.rend() - static_cast<std::ptrdiff_t>(k);
  auto e = extra.rbegin();
  while (b != base_.rend() || e != extra.rend()) {
    const bool from_base = e == extra.rend() || (b != base_.rend() && b->first > e->first);
    at = place(from_base ? *b++ : *e++, at);
  }
  return bdd(&m_, at.second, at.first);
}

bdd_base_cubes::edge bdd_base_cubes::place(const std::pair<long, int>& literal, edge below) {
  int link = bdd_link_normal;
  bdd_node* n = literal.second != 0
                    ? m_.Find_or_create_bdd_node(literal.first, below.second, bdd_link_inverse,
                                                 below.first, internals::one(m_), link)
                    : m_.Find_or_create_bdd_node(literal.first, bdd_link_inverse, below.second,
                                                 internals::one(m_), below.first, link);
  return {n, link};
}
