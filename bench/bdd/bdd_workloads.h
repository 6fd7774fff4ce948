#pragma once
// The benchmark workloads, each built the same way on both engines.
#include "image_circuit.h"

#ifdef __cplusplus
extern "C" {
#endif

/* N-queens from conjunctions, disjunctions and negations; returns the number of solutions. */
double buddy_queens(int n);
/* Sum bits of an adder composed into a comparator; returns the satisfying assignments. */
double buddy_adder_compare(int bits);
/* Breadth-first reachability from the initial state; returns the reachable states. */
double buddy_image_reach(const struct image_circuit* c);

#ifdef __cplusplus
}

#include <cstddef>

struct quorvane_run {
  double result = 0;           // satisfying assignments, compared with the peer
  std::size_t live_nodes = 0;  // nodes alive at the end, before the manager goes
  std::size_t node_bytes = 0;  // node storage, unique table and supports
};
quorvane_run quorvane_queens(int n);
quorvane_run quorvane_adder_compare(int bits);
quorvane_run quorvane_image_reach(const image_circuit* c);
#endif
