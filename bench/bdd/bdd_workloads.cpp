// The workloads on this engine, built exactly as the peer's versions.
#include "bdd_workloads.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "bdd/bdd.h"
#include "bdd/bdd_mux_graph.h"

namespace {

// Satisfying assignments over the variables from the node's index to the last,
// counted exactly: complemented edges subtract, which doubles cannot do at 2^81.
using count_t = unsigned __int128;

double sat_count(const bddpp_manager& m, const bdd& f) {
  const bdd_mux_graph graph = Bdd_mux_graph(f);
  const long variables = m.Variables_number();
  // below[k]: assignments of the variables from node k's index to the last that satisfy it.
  std::vector<count_t> below(graph.nodes.size());
  // Assignments of the variables in [level, variables) that satisfy the node `ref`.
  auto from_level = [&](std::int32_t ref, long level) {
    if (ref == bdd_mux_true) return count_t{1} << (variables - level);
    const std::size_t k = static_cast<std::size_t>(ref);
    return below[k] << (graph.nodes[k].var_index - level);
  };
  for (std::size_t k = 0; k < graph.nodes.size(); ++k) {
    const bdd_mux& n = graph.nodes[k];
    const count_t t = from_level(n.then_ref, n.var_index + 1);
    count_t e = from_level(n.else_ref, n.var_index + 1);
    if (n.else_negated) e = (count_t{1} << (variables - n.var_index - 1)) - e;
    below[k] = t + e;
  }
  count_t c = from_level(graph.root, 0);
  if (graph.root_negated) c = (count_t{1} << variables) - c;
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
