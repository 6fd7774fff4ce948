#pragma once
// Truth tables of functions of up to `Vars` variables as bit vectors: row r is
// the assignment where variable i is true exactly when bit i of r is set. The
// independent reference of the engine's differential tests.
#include <bitset>
#include <vector>

template <int Vars>
struct truth_tables {
  static constexpr int rows = 1 << Vars;
  using table = std::bitset<rows>;

  static table var(int i) {
    table t;
    for (int r = 0; r < rows; ++r) t[r] = (r >> i) & 1;
    return t;
  }
  static table cofactor(const table& f, int i, bool value) {
    table t;
    for (int r = 0; r < rows; ++r) t[r] = f[value ? (r | (1 << i)) : (r & ~(1 << i))];
    return t;
  }
  static table compose(const table& f, int i, const table& g) {
    table t;
    for (int r = 0; r < rows; ++r) t[r] = f[g[r] ? (r | (1 << i)) : (r & ~(1 << i))];
    return t;
  }
  // Every variable of `vars` quantified existentially (or universally).
  static table quantify(table f, const std::vector<int>& vars, bool universal) {
    for (int i : vars)
      f = universal ? cofactor(f, i, false) & cofactor(f, i, true)
                    : cofactor(f, i, false) | cofactor(f, i, true);
    return f;
  }
};
