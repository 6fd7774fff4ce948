// The splits remembered between steps, by the equations a state left undecided and their
// simplified forms: the cases of a split depend only on those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "automaton/split_case.h"

class split_cache {
 public:
  // The undecided equations in latest-date order, each as its place and its function's key.
  using key = std::vector<std::uintptr_t>;

  // The cases kept under `k`, null when there are none; counted as a hit or a miss.
  const std::vector<split_case>* find(const key& k);

  // Keeps `cases` (moved from) under `k` when the cache judges it worth it, with the
  // functions of the key, which hold(std::vector<bdd>&) appends, so that their nodes stay
  // theirs. Returns the cases, kept or not.
  template <class Hold>
  const std::vector<split_case>* keep(const key& k, std::vector<split_case>& cases, Hold&& hold) {
    if (!admit(cases)) return &cases;
    entry e;
    hold(e.held);
    e.cases = std::move(cases);
    return &splits_.emplace(k, std::move(e)).first->second.cases;
  }

  // Forgets every split and what the cache judged from its hits and misses.
  void clear();

 private:
  // Splits kept, at most; literals of their cases, at most: one step of a circuit with many
  // inputs can have hundreds of thousands of cases, and a few such splits kept would hold
  // gigabytes. Past either, the splits kept are forgotten at once.
  static constexpr std::size_t max_splits = 1 << 6;
  static constexpr std::size_t max_kept_literals = 1 << 22;
  // Splits are kept while they are found again often enough to pay for keeping them; in an
  // exploration whose states rarely share one, only one miss in keep_one_in is kept, so that
  // a change of pattern is still noticed.
  static constexpr long keep_one_in = 16;
  static constexpr long misses_before_judging = 256;

  struct key_hash {
    std::size_t operator()(const key& k) const {
      std::uint64_t h = 0xcbf29ce484222325ULL;
      for (std::uintptr_t x : k) h = (h ^ x) * 0x100000001b3ULL;
      return static_cast<std::size_t>(h ^ (h >> 29));
    }
  };
  struct entry {
    std::vector<bdd> held;  // the functions of the key
    std::vector<split_case> cases;
  };

  bool worth_keeping() const;
  // True when `cases` are to be kept, making room for them.
  bool admit(const std::vector<split_case>& cases);

  std::unordered_map<key, entry, key_hash> splits_;
  std::size_t kept_literals_ = 0;  // in the cases of splits_
  long hits_ = 0;
  long misses_ = 0;
};
