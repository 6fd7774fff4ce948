#pragma once
// A manager with variables x, y, z, w (in that order) and a teardown that runs
// the invariant check after a forced collection.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "bdd/bdd.h"

class BddTest : public ::testing::Test {
 protected:
  BddTest() : x(m.New_var_last("x")), y(m.New_var_last("y")), z(m.New_var_last("z")),
              w(m.New_var_last("w")) {}

  void TearDown() override {
    std::ostringstream err;
    EXPECT_TRUE(m.Bdd_check_invariants(err)) << err.str();
    m.Bdd_gc();
    EXPECT_TRUE(m.Bdd_check_invariants(err)) << err.str();
  }

  bdd AND(const bdd& a, const bdd& b) { return m.Bdd_and(a, b); }
  bdd OR(const bdd& a, const bdd& b) { return m.Bdd_or(a, b); }
  bdd NOT(const bdd& a) { return m.Bdd_not(a); }
  bdd one() { return m.Bdd_one(); }
  bdd zero() { return m.Bdd_zero(); }
  std::string sop(const bdd& f, int mode, const char* op_or = "+", const char* op_and = ".",
                  const char* op_not = "!") {
    return m.Print_sop_to_String_pref_suff(op_or, op_and, op_not, "", f, "", "", mode);
  }

  bddpp_manager m;
  bdd x, y, z, w;
};
