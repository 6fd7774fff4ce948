// A manager and a forest over it, with builders so each case reads as its equations.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "expr/bddexpression.h"

class forest_fixture : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_TRUE(m.Bdd_check_invariants()); }

  void declare(std::initializer_list<const char*> names) {
    for (const char* n : names) wood.New_var_last(n);
  }
  bdd var(const std::string& name) { return m.Bdd_var_by_name(name); }
  bdd operator!() = delete;
  bdd NOT(const bdd& f) { return m.Bdd_not(f); }
  bdd AND(const bdd& f, const bdd& g) { return m.Bdd_and(f, g); }
  bdd OR(const bdd& f, const bdd& g) { return m.Bdd_or(f, g); }
  long idx(const std::string& name) { return m.Index_var_by_name(name); }
  // Registers "name = exp" in the forest, which owns it from then on.
  Bddexpression* eq(const std::string& name, const bdd& exp, int usertype = 0) {
    Bddexpression* e = wood.define(name, var(name), exp, 0, 0);
    e->setUserType(usertype);
    return e;
  }
  Bddexpression* at(const std::string& name) { return wood.equation(idx(name)); }

  bddpp_manager m;
  Bddexpressionwood wood{&m};
};
