/* The workloads on the peer library, through its C interface only. */
#include <bdd.h>
#include <stdlib.h>

#include "bdd_workloads.h"

enum {
  peer_nodes = 1000000, /* initial node table: no resize during the workloads */
  peer_cache = 100000   /* operation cache entries */
};

/* Replaces BuDDy's default handler, which prints at collections. bdd_init installs that default,
   so the hook has to be set after it. */
static void quiet_gc(int pre, bddGbcStat* stat) {
  (void)pre;
  (void)stat;
}

/* Replaces the referenced function in *slot by f, keeping the counts right. */
static void assign(BDD* slot, BDD f) {
  /* The new reference is taken before the old one is dropped, so when f is the handle already in
     *slot its count does not touch zero. A fresh result has no reference of its own until this
     line, and a later operation could collect it. */
  BDD r = bdd_addref(f);
  bdd_delref(*slot);
  *slot = r;
}

double buddy_queens(int n) {
  /* bdd_init and bdd_done frame the call, so no nodes or cached results carry over from one timed
     iteration to the next. */
  bdd_init(peer_nodes, peer_cache);
  bdd_gbc_hook(quiet_gc);
  /* Cell (i, j) is variable i * n + j: for n = 8, cell (2, 3) is variable 19. bdd_satcount counts
     over all declared variables, so exactly n * n of them makes each assignment one board. */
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
          /* Cells on one diagonal share k - l, on the other k + l: from (2, 3), cell (4, 5)
             matches by -1 and (3, 2) by 5. */
          if (k == i || l == j || k - l == i - j || k + l == i + j)
            assign(&others, bdd_and(others, bdd_nithvar(k * n + l)));
        }
      /* Turns the exclusion into an implication: an empty cell (i, j) demands nothing of the
         others. */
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
  /* With bits = 16, bit 2 has a, b and t at variables 22, 23 and 24. Composition removes the s
     variables from the function, but bdd_satcount still counts them, a factor of 2^bits. */
  bdd_setvarnum(4 * bits);
  /* Comparator s > t, from the least significant bit up. */
  BDD greater = bdd_addref(bddfalse);
  BDD gt = bdd_addref(bddfalse), eq = bdd_addref(bddfalse);
  for (int i = 0; i < bits; ++i) {
    BDD si = bdd_ithvar(i);
    BDD ti = bdd_ithvar(bits + 3 * i + 2);
    assign(&gt, bdd_and(si, bdd_not(ti)));
    assign(&eq, bdd_biimp(si, ti));
    /* Reads greater for the lower bits, so it must run before greater is replaced. Higher bits
       override lower ones: s = 2, t = 1 gives false at bit 0, then true at bit 1. */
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
    /* Needs the incoming carry, as sum did, so carry is overwritten last. */
    assign(&eq, bdd_and(ab, carry));
    assign(&carry, bdd_or(gt, eq));
  }
  double count = bdd_satcount(greater);
  BDD held[] = {greater, gt, eq, carry, ab, sum};
  for (unsigned k = 0; k < sizeof held / sizeof held[0]; ++k) bdd_delref(held[k]);
  bdd_done();
  return count;
}

static BDD buddy_gate(const struct image_gate* g, const BDD* signal) {
  BDD cover = bdd_addref(bddfalse);
  for (int r = 0; r < g->row_count; ++r) {
    BDD row = bdd_addref(bddtrue);
    for (int k = 0; k < g->input_count; ++k) {
      const char c = g->rows[r * g->input_count + k];
      /* A '-' adds no literal: row "1-0" becomes the first input and not the third. */
      if (c == '1') assign(&row, bdd_and(row, signal[g->inputs[k]]));
      if (c == '0') assign(&row, bdd_and(row, bdd_not(signal[g->inputs[k]])));
    }
    assign(&cover, bdd_or(cover, row));
    bdd_delref(row);
  }
  if (!g->value) assign(&cover, bdd_not(cover));
  return cover; /* referenced once, for the caller */
}

/* Variable order: the inputs, then each latch's current and next state side by side. */
double buddy_image_reach(const struct image_circuit* c) {
  bdd_init(peer_nodes, peer_cache);
  bdd_gbc_hook(quiet_gc);
  bdd_setvarnum(c->input_count + 2 * c->latch_count);
  /* Zero is bddfalse in BuDDy, so a signal that nothing drives reads as constant false, and
     bdd_delref ignores it. */
  BDD* signal = calloc((size_t)c->signal_count, sizeof(BDD));
  int* quantified_vars = malloc(sizeof(int) * (size_t)(c->input_count + c->latch_count));
  int* current_vars = malloc(sizeof(int) * (size_t)(c->latch_count + 1));
  int q = 0;
  for (int k = 0; k < c->input_count; ++k) {
    signal[c->inputs[k]] = bdd_addref(bdd_ithvar(k));
    quantified_vars[q++] = k;
  }
  bddPair* next_to_current = bdd_newpair();
  BDD reached = bdd_addref(bddtrue);
  for (int l = 0; l < c->latch_count; ++l) {
    const int current = c->input_count + 2 * l;
    signal[c->latch_current[l]] = bdd_addref(bdd_ithvar(current));
    quantified_vars[q++] = current;
    current_vars[l] = current;
    bdd_setpair(next_to_current, current + 1, current);
    assign(&reached, bdd_and(reached, c->latch_init[l] ? bdd_ithvar(current) : bdd_nithvar(current)));
  }
  for (int g = 0; g < c->gate_count; ++g) signal[c->gates[g].output] = buddy_gate(&c->gates[g], signal);
  BDD relation = bdd_addref(bddtrue);
  for (int l = 0; l < c->latch_count; ++l) {
    const int next = c->input_count + 2 * l + 1;
    assign(&relation, bdd_and(relation, bdd_biimp(bdd_ithvar(next), signal[c->latch_next[l]])));
  }
  for (int s = 0; s < c->signal_count; ++s) bdd_delref(signal[s]);
  BDD quantified = bdd_addref(bdd_makeset(quantified_vars, q));
  BDD current_set = bdd_addref(bdd_makeset(current_vars, c->latch_count));
  BDD frontier = bdd_addref(reached), image = bdd_addref(bddfalse);
  for (;;) {
    assign(&image, bdd_relprod(relation, frontier, quantified));
    /* Renaming must follow the quantification: the product leaves only next-state variables, so
       the current-state numbers are free to take. */
    assign(&image, bdd_replace(image, next_to_current));
    assign(&frontier, bdd_and(image, bdd_not(reached)));
    /* BDDs are canonical, so an empty set has the handle bddfalse. The 16-bit counter adds one
       state per pass until 65535 leads back to 0, with 65536 reached. */
    if (frontier == bddfalse) break;
    assign(&reached, bdd_or(reached, frontier));
  }
  /* Counts over the current-state variables alone; bdd_satcount would double the result for each
     input and next-state variable. */
  double states = bdd_satcountset(reached, current_set);
  BDD held[] = {reached, relation, quantified, current_set, frontier, image};
  for (unsigned k = 0; k < sizeof held / sizeof held[0]; ++k) bdd_delref(held[k]);
  bdd_freepair(next_to_current);
  free(signal);
  free(quantified_vars);
  free(current_vars);
  bdd_done();
  return states;
}
