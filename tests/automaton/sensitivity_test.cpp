/*
 * Checks which input conditions an output's value is split on from a given state, together with
 * the trace of that work. The tests capture stderr around the call and compare the returned list
 * of conditions. A trace appears only where the declarations were given the tracing sink.
 */
#include <gtest/gtest.h>

#include "circuit_builder.h"

namespace {

// The trace is written only through a sink that asks for it; this one writes on stderr.
diag_sink& tracing_sink() {
  // One static object keeps the returned reference valid after the call.
  static diag_sink sink;
  sink.traces = true;
  return sink;
}

TEST(sensitivity, NoTraceUnlessAskedFor) {
  circuit_builder c({{"s", "n", 1}}, {"a"}, {"z"});
  c.eq("n", c.var("a"));
  c.eq("z", c.AND(c.var("s"), c.var("a")));
  b_automaton& a = c.automaton();
  ::testing::internal::CaptureStderr();
  std::list<bdd> conds = a.sensibilite_entrees(a.bdd_etat_init(), c.idx("z"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // The latch starts at 1, so z = s.a is reduced to a. That reads inputs only, and the single
  // condition is the constant one.
  EXPECT_EQ(conds, std::list<bdd>{c.m().Bdd_one()});
}

TEST(sensitivity, OutputReadingOnlyInputsNeedsNoSplit) {
  circuit_builder c({{"s", "n", 1}}, {"a"}, {"z"});
  c.dec().set_diagnostics(tracing_sink());
  c.eq("n", c.var("a"));
  c.eq("z", c.AND(c.var("s"), c.var("a")));
  b_automaton& a = c.automaton();
  ::testing::internal::CaptureStderr();
  std::list<bdd> conds = a.sensibilite_entrees(a.bdd_etat_init(), c.idx("z"));
  std::string trace = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(conds, std::list<bdd>{c.m().Bdd_one()});
  EXPECT_EQ(trace,
            "call sensibilite_entrees()\nSENSIBILITE ENTREES pour ETAT:\ns\n---> 0: 1\n"
            "sensibilite terminee ...\n");
}

TEST(sensitivity, UndecidedLocalsSplitOnTheirTopVariable) {
  circuit_builder c({}, {"a", "b"}, {"z"}, {"t"});
  c.dec().set_diagnostics(tracing_sink());
  bdd a = c.var("a"), b = c.var("b");
  c.eq("t", c.AND(a, b));
  c.eq("z", c.var("t"));
  ::testing::internal::CaptureStderr();
  std::list<bdd> conds = c.automaton().sensibilite_entrees(c.m().Bdd_one(), c.idx("z"));
  std::string trace = ::testing::internal::GetCapturedStderr();
  // z reads t = a.b, which is still open. Splitting on a settles t under !a, but under a it is
  // reduced to b and needs a second split. The settled half therefore comes first, and the three
  // conditions cover the inputs without overlapping.
  EXPECT_EQ(conds, (std::list<bdd>{c.NOT(a), c.AND(a, b), c.AND(a, c.NOT(b))}));
  EXPECT_NE(trace.find("---> 0: 1\nexp bloquante:("), std::string::npos) << trace;
  EXPECT_NE(trace.find("apres reduction: a.b\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("---> 1: a\n"), std::string::npos) << trace;
}

}  // namespace
