/*
 * Turns functions into lists of cubes and into text, and checks the exact order and spelling of
 * both. A cover mode decides which cubes appear: mode 0 lists disjoint paths, while modes 1 and 2
 * give shorter covers that may differ in order. The text tests print those covers with the
 * caller's words, and the last tests dump the diagram itself and number its nodes through marks
 * kept in the nodes.
 */
#include <list>
#include <sstream>
#include <vector>

#include "bdd_fixture.h"

using bdd_detail::internals;

namespace {

// Comparing as vectors makes the order of the cubes part of each check.
std::vector<bdd> as_vector(const std::list<bdd>& l) { return {l.begin(), l.end()}; }

}  // namespace

TEST_F(BddTest, CoversInTheThreeModes) {
  const bdd consensus = OR(OR(AND(x, y), AND(NOT(x), z)), AND(y, z));
  const bdd mixed = OR(AND(x, NOT(y)), z);
  struct Case {
    bdd f;
    std::vector<bdd> mode0, mode1, mode2;
  };
  // Mode 0 follows the then branch first: x.!y + z splits into x.y.z, x.!y and !x.z. In
  // `consensus`, y.z adds nothing, since x.y covers it where x is 1 and !x.z where x is 0. For
  // zero, mode 1 lists zero() itself while the other modes leave the list empty.
  const std::vector<Case> cases = {
      {zero(), {}, {zero()}, {}},
      {one(), {one()}, {one()}, {one()}},
      {OR(x, y), {x, AND(NOT(x), y)}, {x, y}, {x, y}},
      {consensus,
       {AND(x, y), AND(NOT(x), z)},
       {AND(x, y), AND(NOT(x), z)},
       {AND(x, y), AND(NOT(x), z)}},
      {mixed,
       {AND(AND(x, y), z), AND(x, NOT(y)), AND(NOT(x), z)},
       {AND(x, NOT(y)), z},
       {z, AND(x, NOT(y))}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // One list serves the three calls, so each call has to replace what the previous one left.
    std::list<bdd> cover;
    m.Bdd_sop(cases[i].f, cover, 0);
    EXPECT_EQ(as_vector(cover), cases[i].mode0) << "mode 0, case " << i;
    m.Bdd_sop(cases[i].f, cover, 1);
    EXPECT_EQ(as_vector(cover), cases[i].mode1) << "mode 1, case " << i;
    m.Bdd_sop(cases[i].f, cover, 2);
    EXPECT_EQ(as_vector(cover), cases[i].mode2) << "mode 2, case " << i;
  }
}

TEST_F(BddTest, PrimeImplicants) {
  std::list<bdd> primes;
  m.Bdd_prime_implicants(m.Bdd_xor(x, y), primes);
  EXPECT_EQ(as_vector(primes), (std::vector<bdd>{AND(x, NOT(y)), AND(NOT(x), y)}));
  m.Bdd_prime_implicants(one(), primes);
  EXPECT_EQ(as_vector(primes), (std::vector<bdd>{one()}));
  std::list<bdd> essentials, others;
  // x.y is alone in covering x = y = 1, z = 0, and !x.z in covering x = y = 0, z = 1. Both rows of
  // y.z are covered by these two, so it is prime but not essential.
  m.Bdd_essential_implicants(OR(OR(AND(x, y), AND(NOT(x), z)), AND(y, z)), essentials, others);
  EXPECT_EQ(as_vector(essentials), (std::vector<bdd>{AND(x, y), AND(NOT(x), z)}));
  EXPECT_EQ(as_vector(others), (std::vector<bdd>{AND(y, z)}));
}

TEST_F(BddTest, ModeTwoFallsBackToASmallerModeOneCover) {
  // Completing the essential primes with disjoint primes needs four cubes here;
  // the mode-1 cover needs three, so mode 2 prints the mode-1 cover.
  const bdd f = OR(OR(AND(AND(x, NOT(y)), NOT(w)), AND(AND(y, z), NOT(w))), AND(NOT(x), NOT(z)));
  // !x.!z is the only essential prime: the other primes contain !w, so the rows with w = 1 are
  // left to it.
  EXPECT_EQ(sop(f, 1), "x.!y.!w+y.z.!w+!x.!z");
  EXPECT_EQ(sop(f, 2), "x.!y.!w+y.z.!w+!x.!z");
}

TEST_F(BddTest, SumOfProductsTextWithTheCallersWords) {
  const bdd f = OR(AND(x, NOT(y)), z);
  struct Case {
    const char *op_or, *op_and, *op_not, *op_not_close, *prefix, *suffix;
    int mode;
    std::string want;
  };
  // The prefix and suffix wrap the bare name inside the negation, so !y prints as not([y]) rather
  // than [not(y)].
  const std::vector<Case> cases = {
      {" or ", " and ", "not ", "", "", "", 1, "x and not y or z"},
      {" + ", " * ", "!", "", "", "", 1, "x * !y + z"},
      {"+", ".", "!", "", "", "", 1, "x.!y+z"},
      {"+", ".", "!", "", "", "", 2, "z+x.!y"},
      {" + ", " . ", "!", "", "", "", 0, "x . y . z + x . !y + !x . z"},
      {" or ", " and ", "not(", ")", "[", "]", 1, "[x] and not([y]) or [z]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.Print_sop_to_String_pref_suff(c.op_or, c.op_and, c.op_not, c.op_not_close, f,
                                              c.prefix, c.suffix, c.mode),
              c.want);
  // Zero prints as 0 in each mode, even in modes 0 and 2, where its cover is an empty list.
  for (int mode : {0, 1, 2}) {
    EXPECT_EQ(sop(zero(), mode), "0");
    EXPECT_EQ(sop(one(), mode), "1");
    EXPECT_EQ(sop(x, mode), "x");
    EXPECT_EQ(sop(NOT(x), mode), "!x");
  }
  EXPECT_EQ(sop(NOT(x), 1, "+", ".", "not "), "not x");
  // Literals come in index order whatever order the product was built in.
  EXPECT_EQ(sop(AND(w, AND(NOT(y), x)), 1), "x.!y.w");
  std::ostringstream text;
  Print_debug_bdd(text, f);
  EXPECT_EQ(text.str(), "x . y . z + x . !y + !x . z");
  std::ostringstream product;
  m.Print_sop(" | ", "&", "~", "", product, AND(NOT(z), w), 1);
  EXPECT_EQ(product.str(), "~z&w");
}

TEST_F(BddTest, TreeDumps) {
  std::ostringstream neg;
  m.Print_bdd_structure(neg, NOT(x));
  EXPECT_EQ(neg.str(), "not(\n     x (node: 0,index: 0)\n   )\n");
  std::ostringstream xnor;
  // Both branches lead to the same y node, with the else side negated. A plain variable is written
  // out again on its second visit.
  m.Print_bdd_structure(xnor, m.Bdd_xnor(x, y));
  EXPECT_EQ(xnor.str(),
            "if x (node: 0,index: 0)\n"
            "  y (node: 1,index: 1)\n"
            "else (not x)\n"
            "  not(\n"
            "      y (node: 1,index: 1)\n"
            "     )\n");
  // A shared inner node is written once, then referred to by its number.
  const bdd f = m.Bdd_xnor(x, AND(y, z));
  std::ostringstream shared;
  m.Print_bdd_structure(shared, f);
  EXPECT_NE(shared.str().find("already found node: "), std::string::npos);
  std::ostringstream global;
  // This variant expands shared nodes at each visit and labels them with their global_id instead
  // of numbers local to the dump.
  m.Print_bdd_global_structure_loc(global, 0, internals::node(f));
  EXPECT_EQ(global.str().find("already found"), std::string::npos);
  EXPECT_EQ(global.str().find("if x (node: " + std::to_string(internals::node(f)->global_id) +
                              ",index: 0)"),
            0u);
}

TEST_F(BddTest, NumberingAndMarks) {
  const bdd f = m.Bdd_xnor(x, y);
  // Numbering skips marked nodes, so leftover marks would make the count too low. y and its
  // complement share one node, which gives three nodes and 5 + 3 = 8.
  m.Bdd_global_clear_marks();
  EXPECT_EQ(m.Bdd_incremental_id(internals::node(f), 5), 8);  // root, y, terminal
  EXPECT_EQ(m.Bdd_incremental_id(internals::node(f), 9), 9);  // everything is marked now
  m.Bdd_clear_marks(internals::node(f));
  EXPECT_EQ(internals::node(f)->mark, 0);
  EXPECT_EQ(internals::node(y)->mark, 0);
  testing::internal::CaptureStderr();
  // A null node leaves the counter as it was and only warns.
  EXPECT_EQ(m.Bdd_incremental_id(nullptr, 3), 3);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Warning: call bddpp_manager::Bdd_incremental_id() with null reference!\n");
  std::ostringstream dashes;
  m.Chars('-', 3, dashes);
  m.Chars('-', 0, dashes);
  EXPECT_EQ(dashes.str(), "---");
}
