#include <functional>
#include <sstream>
#include <vector>

#include "bdd_fixture.h"

using bdd_detail::internals;

TEST_F(BddTest, ConstantsAreDistinctHandlesOnTheTerminal) {
  EXPECT_NE(one(), zero());
  EXPECT_EQ(internals::node(one()), internals::node(zero()));
  EXPECT_EQ(internals::one(m)->global_id, 1);
  EXPECT_EQ(internals::one(m)->signature(), -1);
  EXPECT_EQ(m.Bdd_version(), "4.7");
}

TEST_F(BddTest, RedeclaringANameChangesNothing) {
  const long vars = m.Variables_number();
  const long next = internals::next_global_id(m);
  EXPECT_EQ(m.New_var_last("y"), y);
  EXPECT_EQ(m.Variables_number(), vars);
  EXPECT_EQ(internals::next_global_id(m), next);
}

TEST_F(BddTest, SeventeenthVariableDoublesCapacityAndKeepsEarlierOnes) {
  for (int i = 4; i < 16; ++i) m.New_var_last("v" + std::to_string(i));
  EXPECT_EQ(internals::capacity(m), 16);
  bdd v16 = m.New_var_last("v16");
  EXPECT_EQ(internals::capacity(m), 32);
  EXPECT_EQ(m.Variables_number(), 17);
  EXPECT_EQ(m.Bdd_var_by_name("x"), x);
  EXPECT_EQ(m.Index_var_by_name("w"), 3);
  EXPECT_EQ(m.Name_var_by_index(16), "v16");
  EXPECT_EQ(m.Bdd_var_by_index(16), v16);
}

// Declaring a list at once gives every name the index, node and lookups that declaring them
// one by one gives, known names and repeats included, sorted or not.
TEST_F(BddTest, DeclaringAListAtOnceMatchesDeclaringOneByOne) {
  const std::vector<std::vector<std::string>> lists = {
      {"a", "b", "c"}, {"q", "y", "b", "q", "a"}, {}, {"zz", "m", "n0", "n1", "x"}};
  bddpp_manager one_by_one;
  for (const char* known : {"x", "y", "z", "w"}) one_by_one.New_var_last(known);
  for (const auto& list : lists) {
    m.New_vars_last(list);
    for (const std::string& name : list) one_by_one.New_var_last(name);
  }
  for (int i = 0; i < 40; ++i) {
    const std::string name = "v" + std::to_string(39 - i);
    m.New_vars_last({name});
    one_by_one.New_var_last(name);
  }
  ASSERT_EQ(m.Variables_number(), one_by_one.Variables_number());
  EXPECT_EQ(internals::ids_by_name(m), internals::ids_by_name(one_by_one));
  for (long i = 0; i < m.Variables_number(); ++i) {
    EXPECT_EQ(m.Name_var_by_index(i), one_by_one.Name_var_by_index(i));
    EXPECT_EQ(m.Index_var_by_name(m.Name_var_by_index(i)), i);
    EXPECT_EQ(m.Bdd_if_index(m.Bdd_var_by_index(i)), i);
  }
  EXPECT_EQ(m.Bdd_var_by_name("x"), x);
  EXPECT_TRUE(m.Bdd_check_invariants());
}

TEST_F(BddTest, LookupsOutOfRangeGiveNeutralValuesAndMessages) {
  struct Case {
    std::function<bool()> check;
    std::string message;
  };
  const std::vector<Case> cases = {
      {[&] { return m.Bdd_var_by_name("nope") == zero(); }, ""},
      {[&] { return m.Index_var_by_name("nope") == -1; }, ""},
      {[&] { return m.Bdd_var_by_index(-1) == one(); }, ""},
      {[&] { return !m.Bdd_var_by_index(4).is_bound(); },
       "calling bddpp_manager::Bdd_var_by_index() with index= 4 :out of range!\n"},
      {[&] { return m.Bdd_var_by_id(7) == zero(); },
       "calling bddpp_manager::Bdd_var_by_id() with id= 7 :out of range!\n"},
      {[&] { return m.Bdd_if_index(one()) == -1 && m.Bdd_if_index(zero()) == -1; }, ""},
      {[&] { return m.Bdd_if(one()) == zero(); },
       "\ncalling bddpp_manager::Bdd_if() with bdd index= -1 :out of range!\n"},
      {[&] { return m.Bdd_if_id(bdd()) == -3; },
       "Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not initialized!\n"},
      {[&] { return m.Bdd_if_index(bdd()) == -3; },
       "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!\n"},
      {[&] { return m.Name_var_by_bdd(one()) == "1" && m.Name_var_by_bdd(zero()) == "0"; }, ""},
      {[&] { return m.Name_var_by_bdd(NOT(z)) == "z"; }, ""},
      {[&] { return m.Bdd_if(AND(NOT(y), z)) == y; }, ""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    testing::internal::CaptureStderr();
    EXPECT_TRUE(cases[i].check()) << "case " << i;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), cases[i].message) << "case " << i;
  }
}

TEST_F(BddTest, SharedNodesSurviveUntilCollection) {
  const long gcs = m.Gc_calls();
  bdd_node* node = nullptr;
  {
    bdd a = AND(x, y);
    const long next = internals::next_global_id(m);
    bdd b = AND(y, x);
    EXPECT_EQ(a, b);
    EXPECT_EQ(internals::next_global_id(m), next);
    node = internals::node(a);
    EXPECT_EQ(node->refs_number, 2);
  }
  EXPECT_EQ(node->refs_number, 0);
  {
    // A move hands the one reference over and leaves the source unbound.
    bdd a = AND(x, y);
    bdd b(std::move(a));
    bdd c;
    c = std::move(b);
    EXPECT_EQ(node->refs_number, 1);
    EXPECT_EQ(internals::node(c), node);
    for (const bdd* moved : {&a, &b}) {
      EXPECT_EQ(internals::node(*moved), nullptr);
      EXPECT_EQ(moved->owner(), nullptr);
      EXPECT_EQ(internals::link(*moved), 0);
    }
    c = std::move(c);
    EXPECT_EQ(node->refs_number, 1);
  }
  EXPECT_EQ(node->refs_number, 0);
  const std::size_t before = m.Node_count();
  bdd again = AND(x, y);  // found again before any collection
  EXPECT_EQ(internals::node(again), node);
  again = one();
  m.Bdd_gc();
  EXPECT_EQ(m.Node_count(), before - 1);
  EXPECT_EQ(m.Node_count(), 4u);  // the variable nodes stay
  EXPECT_EQ(m.Gc_calls(), gcs + 1);
  m.Bdd_gc();
  EXPECT_EQ(m.Gc_calls(), gcs + 2);
}

TEST_F(BddTest, ChainHeldOnlyByItsRootIsFreedInOneCollection) {
  {
    bdd chain = AND(AND(AND(x, y), NOT(z)), w);
    chain = OR(chain, AND(NOT(x), AND(y, w)));
    EXPECT_GT(m.Node_count(), 6u);
  }
  m.Bdd_gc();
  EXPECT_EQ(m.Node_count(), 4u);
}

TEST_F(BddTest, HandleAssignmentCountsReferences) {
  bdd a = AND(x, z);
  bdd_node* n = internals::node(a);
  bdd b;
  b = a;
  EXPECT_EQ(n->refs_number, 2);
  b = NOT(a);  // same node, other link type: no count changes
  EXPECT_EQ(n->refs_number, 2);
  EXPECT_EQ(internals::link(b), -1);
  b = bdd();
  EXPECT_EQ(n->refs_number, 1);
}

TEST_F(BddTest, DiagnosticFormOfAHandle) {
  std::ostringstream text;
  text << bdd();
  EXPECT_EQ(text.str().find("adr manager= "), 0u);
  EXPECT_NE(text.str().find(", link type =0, adr node= "), std::string::npos);
  EXPECT_EQ(text.str().find("node signature"), std::string::npos);
  std::ostringstream var;
  var << y;
  EXPECT_NE(var.str().find("node signature: " + std::to_string(internals::node(y)->signature())),
            std::string::npos);
}

TEST_F(BddTest, SignaturePacksIdAndChildGlobalIds) {
  // x AND NOT y is the negation of the node x ? y : TRUE (then-edges stay normal).
  const bdd f = AND(x, NOT(y));
  EXPECT_EQ(internals::link(f), -1);
  const std::int64_t s = internals::node(f)->signature();
  EXPECT_EQ(s >> 41, 0);
  EXPECT_EQ((s >> 21) & 0xFFFFF, internals::node(y)->global_id);
  EXPECT_EQ((s >> 1) & 0xFFFFF, 1);
  EXPECT_EQ(s & 1, 1);  // normal else-link
}

TEST_F(BddTest, StatsListEveryNodeInSignatureOrder) {
  bdd f = OR(AND(x, y), AND(z, w));
  std::ostringstream text;
  m.Bdd_stats(text);
  const std::string s = text.str();
  EXPECT_EQ(s.find("BDD MANAGER statistics:\n"), 0u);
  EXPECT_NE(s.find("bdd variables number: 4\nIndex (Id): name --> signature\n0(0): x --> "),
            std::string::npos);
  EXPECT_NE(s.find("Map Nodes number: " + std::to_string(m.Node_count()) + " --> useless: "),
            std::string::npos);
  EXPECT_NE(s.find("number of garbage collector calls: 0\n" + std::string(46, '-') + "\n"),
            std::string::npos);
  // Node lines are "global id: signature = ..." in ascending signature order.
  std::istringstream lines(s.substr(s.find("(refs number)\n")));
  std::string line;
  std::int64_t last = -1;
  int count = 0;
  while (std::getline(lines, line)) {
    const auto colon = line.find(": ");
    const auto eq = line.find(" = ");
    if (colon == std::string::npos || eq == std::string::npos || line[0] == ' ') continue;
    const std::int64_t sig = std::stoll(line.substr(colon + 2, eq - colon - 2));
    EXPECT_LT(last, sig);
    last = sig;
    ++count;
  }
  EXPECT_EQ(count, static_cast<int>(m.Node_count()));
}

TEST(BddManagerTest, DestructorFreesNodesStillHeld) {
  // LeakSanitizer reports here if the manager leaves nodes or supports behind.
  auto* m = new bddpp_manager();
  bdd a = m->New_var_last("a");
  bdd b = m->New_var_last("b");
  bdd f = m->Bdd_or(a, b);
  f = bdd();
  a = bdd();
  b = bdd();
  delete m;
}

TEST_F(BddTest, NodesWithEqualPackedSignaturesStayDistinct) {
  // Once global ids pass 2^20 the packed signature bleeds into the id field:
  // x AND r, with r's global id 2^20 + (global id of z), packs like y AND z.
  const bdd p = AND(y, z);
  internals::next_global_id(m) = (1L << 20) + internals::node(z)->global_id;
  const bdd r = AND(z, w);
  ASSERT_EQ(internals::node(r)->global_id, (1L << 20) + internals::node(z)->global_id);
  const bdd q = AND(x, r);
  EXPECT_EQ(internals::node(q)->signature(), internals::node(p)->signature());
  EXPECT_NE(q, p);
  EXPECT_EQ(AND(y, z), p);
  EXPECT_EQ(AND(r, x), q);
  EXPECT_EQ(m.Bdd_then(q), r);
  EXPECT_EQ(m.Bdd_then(p), z);
}

TEST_F(BddTest, FindOrCreateEnforcesOrderAndReduction) {
  int link = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(m.Find_or_create_bdd_node(1, 1, 1, internals::node(x), internals::one(m), link),
            nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():\n"
            "  index 1 is not less than  its then node index (0)\n");
  link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(-1, -1, 1, nullptr, nullptr, link), internals::one(m));
  EXPECT_EQ(link, -1);
  link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(-2, 1, 1, nullptr, nullptr, link), nullptr);
  // Both children the terminal with opposite links: the variable itself, or its negation.
  link = 1;
  EXPECT_EQ(m.Find_or_create_bdd_node(2, -1, 1, internals::one(m), internals::one(m), link),
            internals::node(z));
  EXPECT_EQ(link, -1);
  // A negated then-child moves its negation to the result's link.
  link = 1;
  bdd_node* n = m.Find_or_create_bdd_node(0, -1, -1, internals::node(y), internals::node(z), link);
  EXPECT_EQ(bdd(&m, link, n), m.Bdd_ite(x, NOT(y), NOT(z)));
}

TEST(BddManagerTest, SmallManagerHoldsKilobytesNotMegabytes) {
  // The node storage, the map and the computed table start small and grow with
  // the nodes made, so that a manager per small circuit stays cheap.
  bddpp_manager m;
  std::vector<bdd> x;
  for (int i = 0; i < 12; ++i) x.push_back(m.New_var_last("x" + std::to_string(i)));
  bdd parity = m.Bdd_zero();
  for (int i = 0; i + 1 < 12; ++i) parity = m.Bdd_xor(parity, m.Bdd_and(x[i], x[i + 1]));
  const bdd_engine_stats s = m.Engine_stats();
  EXPECT_GT(s.live_nodes, 50u);
  EXPECT_LT(s.node_bytes + s.cache_bytes, std::size_t{256} << 10);
}

TEST(BddManagerTest, CollectionFreesGarbageWithFewOrManyDeadNodes) {
  // Few dead nodes are found among those remembered as unreferenced; past that
  // list's limit the collection walks the node storage, over blocks of every size. Both leave exactly the
  // nodes still held, and results computed before stay right afterwards.
  for (int pairs : {3, 13, 16}) {
    SCOPED_TRACE("pairs " + std::to_string(pairs));
    bddpp_manager m;
    std::vector<bdd> x, y;
    for (int i = 0; i < pairs; ++i) x.push_back(m.New_var_last("x" + std::to_string(i)));
    for (int i = 0; i < pairs; ++i) y.push_back(m.New_var_last("y" + std::to_string(i)));
    const bdd kept = m.Bdd_and(x[0], y[0]);
    const std::size_t held = m.Node_count();
    {
      // Every x above every y: 2^(pairs+1) nodes or so, all garbage once dropped.
      bdd f = m.Bdd_zero();
      for (int i = 0; i < pairs; ++i) f = m.Bdd_or(f, m.Bdd_and(x[i], y[i]));
    }
    m.Bdd_gc();
    EXPECT_EQ(m.Node_count(), held);
    std::ostringstream err;
    EXPECT_TRUE(m.Bdd_check_invariants(err)) << err.str();
    EXPECT_EQ(m.Bdd_and(y[0], x[0]), kept);
    EXPECT_TRUE(m.Bdd_is_zero_tautologic(m.Bdd_and(kept, m.Bdd_not(x[0]))));
  }
}
