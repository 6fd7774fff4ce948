/* The workloads on the peer library, through its C interface only. */
#include <bdd.h>

#include "bdd_workloads.h"

enum {
  peer_nodes = 1000000, /* initial node table: no resize during the workloads */
  peer_cache = 100000   /* operation cache entries */
};

static void quiet_gc(int pre, bddGbcStat* stat) {
  (void)pre;
  (void)stat;
}

/* Replaces the referenced function in *slot by f, keeping the counts right. */
static void assign(BDD* slot, BDD f) {
  BDD r = bdd_addref(f);
  bdd_delref(*slot);
  *slot = r;
}

double buddy_queens(int n) {
  bdd_init(peer_nodes, peer_cache);
  bdd_gbc_hook(quiet_gc);
  bdd_setvarnum(n * n);
  BDD queen = bdd_addref(bddtrue);
  for (int i = 0; i < n; ++i) {
    BDD row = bdd_addref(bddfalse);
    for (int j = 0; j < n; ++j) assign(&row, bdd_or(row, bdd_ithvar(i * n + j)));
    assign(&queen, bdd_and(queen, row));
    bdd_delref(row);
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      /* A queen on (i, j) excludes every other cell of its row, column and diagonals. */
      BDD others = bdd_addref(bddtrue);
      for (int k = 0; k < n; ++k)
        for (int l = 0; l < n; ++l) {
          if (k == i && l == j) continue;
          if (k == i || l == j || k - l == i - j || k + l == i + j)
            assign(&others, bdd_and(others, bdd_nithvar(k * n + l)));
        }
      assign(&others, bdd_or(bdd_nithvar(i * n + j), others));
      assign(&queen, bdd_and(queen, others));
      bdd_delref(others);
    }
  double solutions = bdd_satcount(queen);
  bdd_delref(queen);
  bdd_done();
  return solutions;
}

/* Variable layout: the placeholders s0..s(bits-1) first, then a_i, b_i, t_i per bit. */
double buddy_adder_compare(int bits) {
  bdd_init(peer_nodes, peer_cache);
  bdd_gbc_hook(quiet_gc);
  bdd_setvarnum(4 * bits);
  /* Comparator s > t, from the least significant bit up. */
  BDD greater = bdd_addref(bddfalse);
  BDD gt = bdd_addref(bddfalse), eq = bdd_addref(bddfalse);
  for (int i = 0; i < bits; ++i) {
    BDD si = bdd_ithvar(i);
    BDD ti = bdd_ithvar(bits + 3 * i + 2);
    assign(&gt, bdd_and(si, bdd_not(ti)));
    assign(&eq, bdd_biimp(si, ti));
    assign(&eq, bdd_and(eq, greater));
    assign(&greater, bdd_or(gt, eq));
  }
  /* Each sum bit of a + b composed into its placeholder. */
  BDD carry = bdd_addref(bddfalse);
  BDD ab = bdd_addref(bddfalse), sum = bdd_addref(bddfalse);
  for (int i = 0; i < bits; ++i) {
    BDD a = bdd_ithvar(bits + 3 * i);
    BDD b = bdd_ithvar(bits + 3 * i + 1);
    assign(&ab, bdd_xor(a, b));
    assign(&sum, bdd_xor(ab, carry));
    assign(&greater, bdd_compose(greater, sum, i));
    assign(&gt, bdd_and(a, b));
    assign(&eq, bdd_and(ab, carry));
    assign(&carry, bdd_or(gt, eq));
  }
  double count = bdd_satcount(greater);
  BDD held[] = {greater, gt, eq, carry, ab, sum};
  for (unsigned k = 0; k < sizeof held / sizeof held[0]; ++k) bdd_delref(held[k]);
  bdd_done();
  return count;
}
