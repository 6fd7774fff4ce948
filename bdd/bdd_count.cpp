/*
 * Unsigned arithmetic in base 2^32, with sums and differences worked out in 64 bits. Zero is the
 * empty vector, and is_zero and the equality test rely on each operation leaving a non-zero top
 * limb. Printing converts a copy of the limbs to base 10^9.
 */
#include "bdd/bdd_count.h"

namespace {

constexpr int limb_bits = 32;
constexpr std::uint32_t decimal_chunk = 1000000000u;  // nine digits per division step
constexpr int decimal_chunk_digits = 9;

}  // namespace

bdd_count::bdd_count(std::uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= limb_bits;
  }
}

bdd_count bdd_count::power_of_two(long exponent) {
  bdd_count c(1);
  c.shift_left(exponent);
  return c;
}

void bdd_count::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

bdd_count& bdd_count::operator+=(const bdd_count& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint64_t s =
        std::uint64_t{limbs_[i]} + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
    limbs_[i] = static_cast<std::uint32_t>(s);
    carry = s >> limb_bits;
    // Past the end of other, a zero carry means the remaining limbs stay as they are.
    if (carry == 0 && i >= other.limbs_.size()) break;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  return *this;
}

bdd_count& bdd_count::operator-=(const bdd_count& other) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t d = std::int64_t{limbs_[i]} -
                     (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0) - borrow;
    borrow = d < 0;
    // {0, 1} minus {1} gives -1 in the low limb, stored as 2^32 - 1 with a borrow that clears the
    // next limb; trim then drops that limb.
    if (d < 0) d += std::int64_t{1} << limb_bits;
    limbs_[i] = static_cast<std::uint32_t>(d);
    if (borrow == 0 && i >= other.limbs_.size()) break;
  }
  trim();
  return *this;
}

bdd_count& bdd_count::shift_left(long bits) {
  if (limbs_.empty() || bits <= 0) return *this;
  const std::size_t whole = static_cast<std::size_t>(bits / limb_bits);
  const int part = static_cast<int>(bits % limb_bits);
  // A shift by 35 is one whole limb and 3 bits. With part 0 this step is skipped, as shifting a
  // 32-bit limb right by 32 would be undefined.
  if (part != 0) {
    std::uint32_t carry = 0;
    for (std::uint32_t& l : limbs_) {
      const std::uint32_t next = l >> (limb_bits - part);
      l = (l << part) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  limbs_.insert(limbs_.begin(), whole, 0);
  return *this;
}

std::string bdd_count::to_string() const {
  if (limbs_.empty()) return "0";
  std::vector<std::uint32_t> rest = limbs_;
  std::vector<std::uint32_t> chunks;  // base 10^9, least significant first
  while (!rest.empty()) {
    std::uint64_t remainder = 0;
    for (std::size_t i = rest.size(); i-- > 0;) {
      // The remainder is below 10^9, so cur stays under 10^9 * 2^32: it fits in 64 bits and its
      // quotient in one limb.
      const std::uint64_t cur = (remainder << limb_bits) | rest[i];
      rest[i] = static_cast<std::uint32_t>(cur / decimal_chunk);
      remainder = cur % decimal_chunk;
    }
    chunks.push_back(static_cast<std::uint32_t>(remainder));
    while (!rest.empty() && rest.back() == 0) rest.pop_back();
  }
  std::string text = std::to_string(chunks.back());
  // Lower chunks need their leading zeros: chunks {5, 1} print as 1000000005.
  for (std::size_t i = chunks.size() - 1; i-- > 0;) {
    const std::string digits = std::to_string(chunks[i]);
    text += std::string(decimal_chunk_digits - digits.size(), '0') + digits;
  }
  return text;
}

double bdd_count::to_double() const {
  double value = 0;
  for (std::size_t i = limbs_.size(); i-- > 0;) value = value * 4294967296.0 + limbs_[i];
  return value;
}
