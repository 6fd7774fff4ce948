// The auto engine with its two engines side by side: the SAT engine in a process of its
// own, its answers brought back whole, the first engine to decide stopping the other.
#include "portfolio/portfolio_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "../app/deep_counter.h"
#include "automaton/b_automaton.h"
#include "circuit_loader.h"
#include "automaton/property_target.h"
#include "netlist/sequential_netlist.h"
#include "portfolio/result_wire.h"

namespace {

TEST(result_wire, an_answer_crosses_whole_and_a_cut_one_is_refused) {
  check_result r;
  r.verdict = verdict_kind::fails;
  r.stop(stop_reason::internal_error, "detail with \"quotes\"");
  r.cases = 3;
  r.passes = 2;
  r.states = "123456789012345678901234567890";
  r.engine = "sat";
  r.witness.emplace();
  r.witness->steps.push_back({{0, 1}, {1}, {literal_free, 0}, {}});
  r.witness->steps.push_back({{1, 1}, {0}, {1, 1}, {0, 1, 1}});
  const std::string bytes = encode_result(r);
  check_result back;
  ASSERT_TRUE(decode_result(bytes, back));
  EXPECT_EQ(back.verdict, r.verdict);
  EXPECT_EQ(back.stopped_by, r.stopped_by);
  EXPECT_EQ(back.stop_detail, r.stop_detail);
  EXPECT_EQ(back.cases, 3);
  EXPECT_EQ(back.passes, 2);
  EXPECT_EQ(back.states, r.states);
  EXPECT_STREQ(back.engine, "sat");
  ASSERT_TRUE(back.witness);
  ASSERT_EQ(back.witness->depth(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    const trace_step& a = r.witness->steps[k];
    const trace_step& b = back.witness->steps[k];
    EXPECT_TRUE(std::vector<std::int8_t>(a.state) == std::vector<std::int8_t>(b.state) &&
                std::vector<std::int8_t>(a.inputs) == std::vector<std::int8_t>(b.inputs) &&
                std::vector<std::int8_t>(a.outputs) == std::vector<std::int8_t>(b.outputs) &&
                std::vector<std::int8_t>(a.free) == std::vector<std::int8_t>(b.free));
  }
  check_result none;
  none.verdict = verdict_kind::holds;
  ASSERT_TRUE(decode_result(encode_result(none), back));
  EXPECT_FALSE(back.witness);
  EXPECT_EQ(back.verdict, verdict_kind::holds);
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, bytes.size() - 1}) {
    EXPECT_FALSE(decode_result(bytes.substr(0, cut), back)) << cut;
    EXPECT_EQ(back.verdict, verdict_kind::unknown);
  }
}

// A 40-bit counter no traversal gets through beside a latch that stays 0: the SAT
// process proves `stuck` always false while the traversal goes on, and the traversal's
// first ring shows it is not always true.
TEST(portfolio_side_by_side, each_question_goes_to_the_engine_that_decides_it) {
  const unsigned before = portfolio_processors();
  set_portfolio_processors(2);
  blif_circuit c = check_testing::load_blif_text(deep_counter_blif());
  ASSERT_TRUE(c.ok());
  const sequential_netlist netlist(*c.automaton);
  portfolio_engine engine(netlist);
  run_control control;
  control.deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);

  struct question {
    property_kind kind;
    verdict_kind verdict;
    const char* engine;
  };
  const question questions[] = {
      {property_kind::always_false, verdict_kind::holds, "sat"},
      {property_kind::always_true, verdict_kind::fails, "symbolic"},
      {property_kind::exists_true, verdict_kind::fails, "sat"},
      {property_kind::exists_false, verdict_kind::holds, "symbolic"},
  };
  for (const question& q : questions) {
    const check_result r = engine.check(0, q.kind, control);
    EXPECT_EQ(r.verdict, q.verdict) << r.stop_text();
    EXPECT_STREQ(r.engine, q.engine);
    EXPECT_EQ(r.stopped_by, stop_reason::none);
    EXPECT_EQ(r.witness.has_value(), q.verdict == (is_always(q.kind) ? verdict_kind::fails
                                                                      : verdict_kind::holds));
  }

  // A stop request ends a question at once, with the reason.
  std::atomic<bool> stop{true};
  run_control stopped = control;
  stopped.stop = &stop;
  portfolio_engine fresh(netlist);
  const check_result r = fresh.check(0, property_kind::always_false, stopped);
  EXPECT_EQ(r.verdict, verdict_kind::unknown);
  EXPECT_EQ(r.stopped_by, stop_reason::interrupted);
  set_portfolio_processors(before);
}

}  // namespace
