// The cofactors of the step's equations remembered between steps, by equation (dependency
// place) and by the values of its support, read base 3.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "bdd/bdd.h"

// Open addressing with linear probing in a power-of-two table twice the size of what it
// holds, emptied at once when full: no allocation per entry, one probe in the usual case.
class cofactor_table {
 public:
  // Past this many the cofactors are forgotten at once: they only save work, and an
  // exploration whose states share little would otherwise keep them all.
  static constexpr std::size_t max_entries = 1 << 12;

  const bdd* find(std::size_t equation, std::uint64_t values) const {
    if (slots_.empty()) return nullptr;
    for (std::size_t k = start(equation, values);; k = (k + 1) & (slots_.size() - 1)) {
      const slot& s = slots_[k];
      if (!s.f.is_bound()) return nullptr;
      if (s.equation == equation && s.values == values) return &s.f;
    }
  }
  void insert(std::size_t equation, std::uint64_t values, const bdd& f) {
    if (size_ >= max_entries) clear();
    if (2 * size_ >= slots_.size()) grow();
    place({values, equation, f});
    ++size_;
  }
  void clear() {
    for (slot& s : slots_) s.f = bdd();
    size_ = 0;
  }

 private:
  struct slot {
    std::uint64_t values = 0;
    std::size_t equation = 0;
    bdd f;  // unbound: the slot is free
  };
  // Doubles the table (from 256 slots): a step that needs few cofactors keeps few.
  void grow() {
    std::vector<slot> old(std::max<std::size_t>(256, 2 * slots_.size()));
    old.swap(slots_);
    for (slot& s : old)
      if (s.f.is_bound()) place(std::move(s));
  }
  void place(slot s) {
    std::size_t k = start(s.equation, s.values);
    while (slots_[k].f.is_bound()) k = (k + 1) & (slots_.size() - 1);
    slots_[k] = std::move(s);
  }
  std::size_t start(std::size_t equation, std::uint64_t values) const {
    const std::uint64_t h = (values + equation * 0x9e3779b97f4a7c15ULL) * 0xff51afd7ed558ccdULL;
    return static_cast<std::size_t>(h >> 32) & (slots_.size() - 1);
  }
  std::vector<slot> slots_;
  std::size_t size_ = 0;
};
