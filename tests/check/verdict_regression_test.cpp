// Verdicts on circuits where an unsound split, an unsound backward fixpoint or
// a missing value would give the wrong answer.
#include <gtest/gtest.h>

#include <string>

#include "check/checks.h"
#include "circuit_loader.h"

namespace {

using check_testing::load_blif_text;

struct verdict_case {
  const char* name;
  std::string blif;
  const char* output;
  check_kind kind;
  int verdict;
};

// p = a.b and q = a.!b: the case !(a.b) must not fix q.
const char* const two_products =
    ".model m\n.inputs a b\n.outputs p q\n.names a b p\n11 1\n.names a b q\n10 1\n.end\n";
// One latch s (initial 0) following a; z = s.!a is 1 after a = 1 then a = 0.
const char* const delayed_witness =
    ".model m\n.inputs a\n.outputs z\n.latch n s 0\n.names a n\n1 1\n.names s a z\n10 1\n.end\n";
// t = a and z = t.!a: z is always 0.
const char* const contradiction =
    ".model m\n.inputs a\n.outputs z\n.names a t\n1 1\n.names t a z\n10 1\n.end\n";
// z reads f, which no table defines: f is free in every step.
const char* const free_signal = ".model m\n.outputs z\n.names f z\n1 1\n.end\n";
// z is declared but no table defines it.
const char* const undefined_output = ".model m\n.inputs a\n.outputs y z\n.names a y\n1 1\n.end\n";
// The latch input n is defined by no table: the next state is free.
const char* const free_latch = ".model m\n.outputs z\n.latch n s 0\n.names s z\n1 1\n.end\n";

// z is the parity of 11 inputs: the initial state has 2048 transitions.
std::string parity_circuit() {
  constexpr int inputs = 11;
  std::string blif = ".model m\n.inputs";
  std::string names;
  for (int i = 0; i < inputs; ++i) names += " i" + std::to_string(i);
  blif += names + "\n.outputs z\n.names" + names + " z\n";
  for (int row = 0; row < (1 << inputs); ++row) {
    if (__builtin_popcount(static_cast<unsigned>(row)) % 2 == 0) continue;
    for (int i = 0; i < inputs; ++i) blif += ((row >> i) & 1) ? '1' : '0';
    blif += " 1\n";
  }
  return blif + ".end\n";
}

const verdict_case verdict_cases[] = {
    {"split_keeps_q_open_always_false", two_products, "q", check_kind::always_false, 0},
    {"split_keeps_q_open_exists_true", two_products, "q", check_kind::exists_true, 1},
    {"split_keeps_q_open_backward", two_products, "q", check_kind::backward_always_false, 0},
    {"split_keeps_q_open_exhaustive", two_products, "q", check_kind::exh_exists_true, 1},
    {"delayed_backward", delayed_witness, "z", check_kind::backward_always_false, 0},
    {"delayed_always_false", delayed_witness, "z", check_kind::always_false, 0},
    {"delayed_exhaustive", delayed_witness, "z", check_kind::exh_exists_true, 1},
    {"contradiction_backward", contradiction, "z", check_kind::backward_always_false, 1},
    {"contradiction_always_false", contradiction, "z", check_kind::always_false, 1},
    {"contradiction_exhaustive", contradiction, "z", check_kind::exh_exists_true, 0},
    {"free_signal_exh_true", free_signal, "z", check_kind::exh_exists_true, 1},
    {"free_signal_exh_false", free_signal, "z", check_kind::exh_exists_false, 1},
    {"free_signal_backward", free_signal, "z", check_kind::backward_always_false, 0},
    {"undefined_always_true", undefined_output, "z", check_kind::always_true, 0},
    {"undefined_exists_true", undefined_output, "z", check_kind::exists_true, 0},
    {"undefined_exists_false", undefined_output, "z", check_kind::exists_false, 0},
    {"undefined_exh_true", undefined_output, "z", check_kind::exh_exists_true, 0},
    {"undefined_exh_false", undefined_output, "z", check_kind::exh_exists_false, 0},
    {"undefined_backward", undefined_output, "z", check_kind::backward_always_false, 0},
    {"free_latch_exists_true", free_latch, "z", check_kind::exists_true, 1},
    {"free_latch_exh_true", free_latch, "z", check_kind::exh_exists_true, 1},
    {"free_latch_backward", free_latch, "z", check_kind::backward_always_false, 0},
    {"many_cases_always_true", parity_circuit(), "z", check_kind::always_true, 0},
    {"many_cases_exists_false", parity_circuit(), "z", check_kind::exists_false, 1},
};

class verdict_regression : public ::testing::TestWithParam<verdict_case> {};

TEST_P(verdict_regression, is_sound) {
  const verdict_case& c = GetParam();
  blif_circuit circuit = load_blif_text(c.blif);
  ASSERT_TRUE(circuit.ok());
  b_automaton* automaton = circuit.automaton.get();
  std::list<std::string> outputs;
  int index = -1;
  for (int k = 0; k < automaton->nb_outputs(); ++k) {
    outputs.push_back(automaton->nom_output(k));
    if (outputs.back() == c.output) index = k;
  }
  ASSERT_GE(index, 0);
  const std::string rst = ::testing::TempDir() + "/regression_" + c.name + ".rst";
  const check_result result = run_property_check(c.kind, rst, automaton, outputs, index);
  EXPECT_EQ(result.verdict, c.verdict == 1 ? verdict_kind::holds : verdict_kind::fails);
  EXPECT_TRUE(result.report_written);
}

INSTANTIATE_TEST_SUITE_P(circuits, verdict_regression, ::testing::ValuesIn(verdict_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
