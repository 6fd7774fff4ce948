/*
 * Pins the exact text verdict_message builds from a check kind, a result, an output name and a
 * report path, and the mapping between check kinds and their option names. In the table of cases
 * the report path follows the verdict only where the result has a path to show, which is a failed
 * always check or a proved exists check. The calls share no state, so the tests can run in any
 * order.
 */
#include "app/verdicts.h"
#include "check/check_facts.h"

#include <gtest/gtest.h>

namespace {

struct verdict_case {
  check_kind kind;
  bool holds;
  std::string text;  // after "output z"
};

TEST(Verdicts, WordingOfEveryCheckBothWays) {
  // The path holds a percent sequence on purpose: it must come out unchanged, which would break if
  // the finished message were ever used as a printf format.
  const std::string rst = "/data/100%s/c.blif.rst";
  const std::string results = " \n\nresults in " + rst;
  // The backward check has its own wording only when it holds; its failure reads exactly like that
  // of always_false. The exhaustive exists kinds share both texts with the plain ones.
  const std::vector<verdict_case> cases = {
      {check_kind::always_true, true, " always true: \n\n PROPERTY VERIFIED!"},
      {check_kind::always_true, false, " always true: FALSE PROPERTY!" + results},
      {check_kind::always_false, true, " always false: \n\n PROPERTY VERIFIED!"},
      {check_kind::always_false, false, " always false: FALSE PROPERTY!" + results},
      {check_kind::backward_always_false, true, " always false by backtract: \n\n PROPERTY VERIFIED!"},
      {check_kind::backward_always_false, false, " always false: FALSE PROPERTY!" + results},
      {check_kind::exists_true, true, " exists as true: \n\n PROPERTY VERIFIED!" + results},
      {check_kind::exists_true, false, " exists as true: FALSE PROPERTY!"},
      {check_kind::exists_false, true, " exists as false: \n\n PROPERTY VERIFIED!" + results},
      {check_kind::exists_false, false, " exists as false: FALSE PROPERTY!"},
      {check_kind::exh_exists_true, true, " exists as true: \n\n PROPERTY VERIFIED!" + results},
      {check_kind::exh_exists_true, false, " exists as true: FALSE PROPERTY!"},
      {check_kind::exh_exists_false, true, " exists as false: \n\n PROPERTY VERIFIED!" + results},
      {check_kind::exh_exists_false, false, " exists as false: FALSE PROPERTY!"},
  };
  for (const verdict_case& c : cases) {
    EXPECT_EQ(verdict_message(c.kind, c.holds, "z", rst), "output z" + c.text)
        << check_option_name(c.kind) << (c.holds ? " holds" : " fails");
  }
}

TEST(Verdicts, NoResultFileNamedWhenTheReportWasNotWritten) {
  // These two results would normally end with the path; the last argument, false, drops that whole
  // tail and leaves the verdict.
  EXPECT_EQ(verdict_message(check_kind::always_true, false, "z", "/x.rst", false),
            "output z always true: FALSE PROPERTY!");
  EXPECT_EQ(verdict_message(check_kind::exists_false, true, "z", "/x.rst", false),
            "output z exists as false: \n\n PROPERTY VERIFIED!");
}

TEST(Verdicts, OptionNamesRoundTrip) {
  // Walking the table of facts covers a kind added there without a change here.
  for (const check_facts& facts : all_check_facts) {
    const check_kind kind = facts.kind;
    EXPECT_EQ(check_kind_from_option(check_option_name(kind)), kind);
  }
  // The enumerator's spelling with an underscore is no option name, so the lookup gives no value.
  EXPECT_FALSE(check_kind_from_option("always_true").has_value());
  EXPECT_FALSE(check_kind_from_option("").has_value());
}

}  // namespace
