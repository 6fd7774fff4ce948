#include "automaton/preimage_relation.h"

#include <gtest/gtest.h>

#include "circuit_builder.h"

namespace {

// Three latches: n0 = s1 xor a, n1 = s0 and s2 (or a), n2 free (no table).
struct three_latches {
  circuit_builder c{{{"s0", "n0", 0}, {"s1", "n1", 0}, {"s2", "n2", 0}}, {"a"}, {}};
  std::vector<preimage_relation::latch> latches{
      {c.var("n0"), c.XOR(c.var("s1"), c.var("a"))},
      {c.var("n1"), c.OR(c.AND(c.var("s0"), c.var("s2")), c.var("a"))},
      {c.var("n2"), c.var("n2")}};

  // The set over n0, n1, n2 whose truth table is the 8 bits of `table`.
  bdd target(unsigned table) {
    bdd set = c.m().Bdd_zero();
    for (unsigned point = 0; point < 8; ++point) {
      if ((table >> point & 1u) == 0) continue;
      bdd minterm = c.m().Bdd_one();
      for (unsigned k = 0; k < 3; ++k) {
        bdd v = c.var("n" + std::to_string(k));
        minterm = c.AND(minterm, (point >> k & 1u) != 0 ? v : c.NOT(v));
      }
      set = c.OR(set, minterm);
    }
    return set;
  }
};

TEST(preimage_relation, SameSetAsComposingEveryNextStateFunction) {
  three_latches t;
  for (std::size_t limit : {std::size_t{0}, std::size_t{200}, std::size_t{100000}}) {
    preimage_relation relation(&t.c.m(), t.latches, limit);
    ASSERT_TRUE(relation.usable());
    for (unsigned table = 0; table < 256; ++table) {
      bdd target = t.target(table);
      bdd composed = target;
      for (const preimage_relation::latch& l : t.latches)
        composed = t.c.m().Bdd_compose(composed, l.next_var, l.function);
      EXPECT_EQ(relation.preimage(target), composed) << "limit " << limit << " table " << table;
    }
  }
}

TEST(preimage_relation, FunctionReadingAnotherNextStateVariableIsNotUsable) {
  three_latches t;
  t.latches[1].function = t.c.AND(t.c.var("n0"), t.c.var("s2"));
  EXPECT_FALSE(preimage_relation(&t.c.m(), t.latches).usable());
  t.latches[1].function = t.c.AND(t.c.var("n2"), t.c.var("s2"));  // a free latch may be read
  EXPECT_TRUE(preimage_relation(&t.c.m(), t.latches).usable());
}

}  // namespace
