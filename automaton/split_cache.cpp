/*
 * Finds splits by key and decides which to keep; find counts the hits and misses that admit later
 * judges by.
 */
#include "automaton/split_cache.h"

const std::vector<split_case>* split_cache::find(const key& k) {
  auto found = splits_.find(k);
  if (found != splits_.end()) {
    ++hits_;
    return &found->second.cases;
  }
  ++misses_;
  return nullptr;
}

void split_cache::clear() {
  splits_.clear();
  kept_literals_ = 0;
  hits_ = 0;
  misses_ = 0;
}

bool split_cache::worth_keeping() const {
  // After 300 misses, 19 hits suffice (19 * 16 = 304) but 18 do not (288); then only misses 304,
  // 320 and so on are kept.
  if (misses_ < misses_before_judging || hits_ * keep_one_in >= misses_) return true;
  return misses_ % keep_one_in == 0;
}

bool split_cache::admit(const std::vector<split_case>& cases) {
  if (!worth_keeping()) return false;
  std::size_t literals = 0;
  for (const split_case& c : cases) literals += c.decided.size() + c.undecided.size();
  // Tested before the clearing below, so an oversized split does not empty the cache.
  if (literals > max_kept_literals) return false;
  if (splits_.size() >= max_splits || kept_literals_ + literals > max_kept_literals) {
    splits_.clear();
    kept_literals_ = 0;
  }
  kept_literals_ += literals;
  return true;
}
