// The workloads on this engine, built exactly as the peer's versions.
#include <memory>
#include <unordered_map>
#include <vector>

#include "bdd/bdd.h"
#include "bdd_workloads.h"

namespace {

// Satisfying assignments over the variables from the node's index to the last,
// counted exactly: complemented edges subtract, which doubles cannot do at 2^81.
using count_t = unsigned __int128;

count_t sat_below(const bddpp_manager& m, const bdd_node* n, long level,
                  std::unordered_map<const bdd_node*, count_t>& done) {
  // Assignments of the variables in [level, variables_number) that satisfy n.
  const long top = n->id < 0 ? m.variables_number : m.index_of_id[n->id];
  const count_t skipped = count_t{1} << (top - level);
  if (n->id < 0) return skipped;
  auto known = done.find(n);
  count_t c;
  if (known != done.end()) {
    c = known->second;
  } else {
    const count_t t = sat_below(m, n->then_node, top + 1, done);
    count_t e = sat_below(m, n->else_node, top + 1, done);
    if (n->else_link_type != 1) e = (count_t{1} << (m.variables_number - top - 1)) - e;
    c = t + e;
    done.emplace(n, c);
  }
  return c * skipped;
}

double sat_count(const bddpp_manager& m, const bdd& f) {
  std::unordered_map<const bdd_node*, count_t> done;
  count_t c = sat_below(m, f.node, 0, done);
  if (f.link_type != 1) c = (count_t{1} << m.variables_number) - c;
  return static_cast<double>(c);
}

quorvane_run finish(bddpp_manager& m, double result) {
  quorvane_run run;
  run.result = result;
  const bdd_engine_stats s = m.Engine_stats();
  run.live_nodes = s.live_nodes;
  run.node_bytes = s.node_bytes;
  return run;
}

}  // namespace

quorvane_run quorvane_queens(int n) {
  auto m = std::make_unique<bddpp_manager>();
  std::vector<bdd> x;
  for (int k = 0; k < n * n; ++k) x.push_back(m->New_var_last("x" + std::to_string(k)));
  bdd queen = m->Bdd_one();
  for (int i = 0; i < n; ++i) {
    bdd row = m->Bdd_zero();
    for (int j = 0; j < n; ++j) row = m->Bdd_or(row, x[i * n + j]);
    queen = m->Bdd_and(queen, row);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // A queen on (i, j) excludes every other cell of its row, column and diagonals.
      bdd others = m->Bdd_one();
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l) {
          if (k == i && l == j) continue;
          if (k == i || l == j || k - l == i - j || k + l == i + j)
            others = m->Bdd_and(others, m->Bdd_not(x[k * n + l]));
        }
      queen = m->Bdd_and(queen, m->Bdd_or(m->Bdd_not(x[i * n + j]), others));
    }
  const quorvane_run run = finish(*m, sat_count(*m, queen));
  queen = bdd();
  x.clear();
  return run;
}

// Variable layout: the placeholders s0..s(bits-1) first, then a_i, b_i, t_i per bit.
quorvane_run quorvane_adder_compare(int bits) {
  auto m = std::make_unique<bddpp_manager>();
  std::vector<bdd> s, a, b, t;
  for (int i = 0; i < bits; ++i) s.push_back(m->New_var_last("s" + std::to_string(i)));
  for (int i = 0; i < bits; ++i) {
    a.push_back(m->New_var_last("a" + std::to_string(i)));
    b.push_back(m->New_var_last("b" + std::to_string(i)));
    t.push_back(m->New_var_last("t" + std::to_string(i)));
  }
  // Comparator s > t, from the least significant bit up.
  bdd greater = m->Bdd_zero();
  for (int i = 0; i < bits; ++i)
    greater = m->Bdd_or(m->Bdd_and(s[i], m->Bdd_not(t[i])),
                        m->Bdd_and(m->Bdd_xnor(s[i], t[i]), greater));
  // Each sum bit of a + b composed into its placeholder.
  bdd carry = m->Bdd_zero();
  for (int i = 0; i < bits; ++i) {
    const bdd ab = m->Bdd_xor(a[i], b[i]);
    greater = m->Bdd_compose(greater, s[i], m->Bdd_xor(ab, carry));
    carry = m->Bdd_or(m->Bdd_and(a[i], b[i]), m->Bdd_and(ab, carry));
    m->Bdd_gc();  // intermediate results are dropped in batches, as the checks do
  }
  const quorvane_run run = finish(*m, sat_count(*m, greater));
  greater = carry = bdd();
  s.clear(), a.clear(), b.clear(), t.clear();
  return run;
}
