#include "symbolic/bdd_adapter.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace symbolic_detail {

namespace {

struct pair_key {
  const bdd_node* f;
  const bdd_node* g;
  int fl;
  int gl;
  bool operator==(const pair_key& o) const {
    return f == o.f && g == o.g && fl == o.fl && gl == o.gl;
  }
};

struct pair_hash {
  std::size_t operator()(const pair_key& k) const {
    auto a = reinterpret_cast<std::uintptr_t>(k.f) * 0x9E3779B97F4A7C15ull;
    auto b = reinterpret_cast<std::uintptr_t>(k.g) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(a ^ (b >> 7) ^ static_cast<std::uintptr_t>(k.fl * 3 + k.gl));
  }
};

// Unsigned integer of any size, little-endian 32-bit limbs: enough for exact counts.
class big_count {
 public:
  big_count() = default;
  explicit big_count(std::uint32_t v) {
    if (v != 0) limbs_.push_back(v);
  }
  static big_count power_of_two(long k) {
    big_count r;
    r.limbs_.assign(static_cast<std::size_t>(k / 32 + 1), 0);
    r.limbs_.back() = std::uint32_t{1} << (k % 32);
    return r;
  }
  big_count shifted(long k) const {
    if (limbs_.empty() || k == 0) return *this;
    big_count r;
    const std::size_t words = static_cast<std::size_t>(k / 32);
    const int bits = static_cast<int>(k % 32);
    r.limbs_.assign(words, 0);
    std::uint32_t carry = 0;
    for (std::uint32_t l : limbs_) {
      r.limbs_.push_back(bits == 0 ? l : (l << bits) | carry);
      carry = bits == 0 ? 0 : l >> (32 - bits);
    }
    if (carry != 0) r.limbs_.push_back(carry);
    return r;
  }
  big_count plus(const big_count& o) const {
    big_count r;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < std::max(limbs_.size(), o.limbs_.size()) || carry; ++i) {
      std::uint64_t s =
          carry + (i < limbs_.size() ? limbs_[i] : 0) + (i < o.limbs_.size() ? o.limbs_[i] : 0);
      r.limbs_.push_back(static_cast<std::uint32_t>(s));
      carry = s >> 32;
    }
    r.trim();
    return r;
  }
  // this - o, with o <= this.
  big_count minus(const big_count& o) const {
    big_count r;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t d = static_cast<std::int64_t>(limbs_[i]) - borrow -
                       (i < o.limbs_.size() ? static_cast<std::int64_t>(o.limbs_[i]) : 0);
      borrow = d < 0 ? 1 : 0;
      r.limbs_.push_back(static_cast<std::uint32_t>(d + (borrow << 32)));
    }
    r.trim();
    return r;
  }
  std::string to_string() const {
    if (limbs_.empty()) return "0";
    std::vector<std::uint32_t> n = limbs_;
    std::string digits;
    while (!n.empty()) {
      std::uint64_t rem = 0;
      for (std::size_t i = n.size(); i-- > 0;) {
        std::uint64_t cur = (rem << 32) | n[i];
        n[i] = static_cast<std::uint32_t>(cur / 1000000000u);
        rem = cur % 1000000000u;
      }
      while (!n.empty() && n.back() == 0) n.pop_back();
      std::string chunk = std::to_string(rem);
      if (!n.empty()) chunk.insert(0, 9 - chunk.size(), '0');
      digits.insert(0, chunk);
    }
    return digits;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

}  // namespace

std::vector<long> bdd_adapter::cube_indexes(const bdd& cube) {
  std::vector<long> out;
  bdd c = cube;
  while (!m_.Bdd_is_tautology(c)) {
    out.push_back(m_.Bdd_if_index(c));
    bdd t = m_.Bdd_then(c);
    c = m_.Bdd_is_zero_tautologic(t) ? m_.Bdd_else(c) : t;
  }
  return out;
}

bdd bdd_adapter::and_exist(const bdd& f0, const bdd& g0, const bdd& cube) {
  std::vector<char> quantified(static_cast<std::size_t>(m_.variables_number), 0);
  long last = -1;
  for (long i : cube_indexes(cube)) {
    quantified[static_cast<std::size_t>(i)] = 1;
    last = std::max(last, i);
  }
  const bdd one = m_.Bdd_one();
  const bdd zero = m_.Bdd_zero();
  std::unordered_map<pair_key, bdd, pair_hash> memo;
  auto rec = [&](auto& self, const bdd& f, const bdd& g) -> bdd {
    if (m_.Bdd_is_zero_tautologic(f) || m_.Bdd_is_zero_tautologic(g)) return zero;
    if (f.node == g.node && f.link_type != g.link_type) return zero;
    const bool f_one = m_.Bdd_is_one_tautologic(f);
    const bool g_one = m_.Bdd_is_one_tautologic(g);
    if (f_one && g_one) return one;
    const long fi = f_one ? -1 : m_.Bdd_if_index(f);
    const long gi = g_one ? -1 : m_.Bdd_if_index(g);
    const long top = fi < 0 ? gi : gi < 0 ? fi : std::min(fi, gi);
    if (top > last) return m_.Bdd_and(f, g);  // nothing left to quantify below
    pair_key key{f.node, g.node, f.link_type, g.link_type};
    if (f.node > g.node) key = {g.node, f.node, g.link_type, f.link_type};
    auto found = memo.find(key);
    if (found != memo.end()) return found->second;
    tick();
    const bdd f1 = fi == top ? m_.Bdd_then(f) : f;
    const bdd f0 = fi == top ? m_.Bdd_else(f) : f;
    const bdd g1 = gi == top ? m_.Bdd_then(g) : g;
    const bdd g0 = gi == top ? m_.Bdd_else(g) : g;
    bdd r;
    const bdd hi = self(self, f1, g1);
    if (quantified[static_cast<std::size_t>(top)]) {
      r = m_.Bdd_is_one_tautologic(hi) ? hi : m_.Bdd_or(hi, self(self, f0, g0));
    } else {
      r = m_.Bdd_ite(1, top, hi, self(self, f0, g0));
    }
    memo.emplace(key, r);
    return r;
  };
  return rec(rec, f0, g0);
}

bdd bdd_adapter::exist_cube(const bdd& f, const bdd& cube) {
  return and_exist(f, m_.Bdd_one(), cube);
}

bdd bdd_adapter::permute(const bdd& f, const std::vector<long>& new_id_of_id) {
  std::vector<long> new_index(static_cast<std::size_t>(m_.variables_number));
  for (long index = 0; index < m_.variables_number; ++index) {
    long id = m_.id_of_index[index];
    new_index[index] = m_.index_of_id[new_id_of_id[id]];
  }
  return m_.Bdd_replace_vars(f, new_index.data());
}

std::string bdd_adapter::sat_count(const bdd& f, const bdd& vars_cube) {
  const std::vector<long> vars = cube_indexes(vars_cube);
  const long total = static_cast<long>(vars.size());
  std::vector<long> position(static_cast<std::size_t>(m_.variables_number), -1);
  for (long k = 0; k < total; ++k) position[vars[k]] = k;
  auto level = [&](const bdd& e) {
    return m_.Bdd_is_tautology(e) ? total : position[m_.Bdd_if_index(e)];
  };
  // Count of the regular node over the variables from its level to the end.
  std::unordered_map<const bdd_node*, big_count> memo;
  auto rec = [&](auto& self, const bdd& e) -> big_count {
    // e as a function over the variables from level(e) on.
    if (m_.Bdd_is_one_tautologic(e)) return big_count(1);
    if (m_.Bdd_is_zero_tautologic(e)) return big_count();
    const long l = level(e);
    big_count regular;
    auto found = memo.find(e.node);
    if (found != memo.end()) {
      regular = found->second;
    } else {
      bdd pos(e.manager, 1, e.node);
      bdd t = m_.Bdd_then(pos), el = m_.Bdd_else(pos);
      regular =
          self(self, t).shifted(level(t) - l - 1).plus(self(self, el).shifted(level(el) - l - 1));
      memo.emplace(e.node, regular);
    }
    return e.link_type == 1 ? regular : big_count::power_of_two(total - l).minus(regular);
  };
  return rec(rec, f).shifted(level(f)).to_string();
}

bdd bdd_adapter::sat_one(const bdd& f, const bdd& vars_cube) {
  if (m_.Bdd_is_zero_tautologic(f)) return f;
  std::vector<int> values(static_cast<std::size_t>(m_.variables_number), 2);
  bdd e = f;
  while (!m_.Bdd_is_tautology(e)) {
    const long i = m_.Bdd_if_index(e);
    bdd t = m_.Bdd_then(e);
    if (!m_.Bdd_is_zero_tautologic(t)) {
      values[i] = 1;
      e = t;
    } else {
      values[i] = 0;
      e = m_.Bdd_else(e);
    }
  }
  bdd cube = m_.Bdd_one();
  for (long i : cube_indexes(vars_cube)) {
    bdd v = m_.Bdd_var_by_index(i);
    cube = m_.Bdd_and(cube, values[i] == 1 ? v : m_.Bdd_not(v));
  }
  return cube;
}

std::size_t bdd_adapter::node_count(const bdd& f) const {
  std::unordered_set<const bdd_node*> seen;
  std::vector<const bdd_node*> stack{f.node};
  while (!stack.empty()) {
    const bdd_node* n = stack.back();
    stack.pop_back();
    if (n == nullptr || n == m_.node_one || !seen.insert(n).second) continue;
    stack.push_back(n->then_node);
    stack.push_back(n->else_node);
  }
  return seen.size();
}

}  // namespace symbolic_detail
