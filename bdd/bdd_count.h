#pragma once
// An exact count of satisfying assignments: a non-negative integer of any size,
// since a set over n variables can hold 2^n assignments and n passes 64 easily.
#include <cstdint>
#include <string>
#include <vector>

class bdd_count {
 public:
  bdd_count() = default;
  explicit bdd_count(std::uint64_t value);
  static bdd_count power_of_two(long exponent);

  std::string to_string() const;  // decimal digits
  double to_double() const;       // nearest double; infinity beyond its range

  bdd_count& operator+=(const bdd_count& other);
  bdd_count& operator-=(const bdd_count& other);  // requires other <= *this
  bdd_count& shift_left(long bits);               // multiplies by 2^bits
  bool operator==(const bdd_count& other) const { return limbs_ == other.limbs_; }
  bool operator!=(const bdd_count& other) const { return !(*this == other); }
  bool is_zero() const { return limbs_.empty(); }

 private:
  void trim();
  std::vector<std::uint32_t> limbs_;  // least significant first, no leading zero limbs
};
