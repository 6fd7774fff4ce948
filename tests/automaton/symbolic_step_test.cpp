/*
 * Checks the symbolic step, which splits the inputs of a state into cases, each with a condition,
 * a next state and outputs. Small circuits pin exact cases and their order. Random circuits, drawn
 * from fixed seeds, then compare the step with three others: the concrete step on each input
 * valuation, a slow split on copies of the forest, and the form that returns literals instead of
 * cubes. Next states are written over the current state variables, so a case's next cube can serve
 * as the state of a further step.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "bdd/bdd_cube_walk.h"
#include "circuit_builder.h"

namespace {

std::vector<b_autom_case> step(b_automaton& a, bdd state) {
  std::vector<b_autom_case> cases;
  long count = a.evaluation_etats_suivants(state, cases);
  // The returned count must agree with the vector; callers of this helper look only at the cases.
  EXPECT_EQ(count, static_cast<long>(cases.size()));
  return cases;
}

TEST(symbolic_step, StateThatDecidesEverythingGivesOneCase) {
  circuit_builder c({{"s", "n", 1}}, {"a"}, {"z"});
  c.eq("n", c.NOT(c.var("s")));
  c.eq("z", c.OR(c.var("s"), c.var("a")));
  b_automaton& a = c.automaton();
  // s starts at 1, so n = 0 and z = 1 whatever a is: no split is needed and the condition is one.
  auto cases = step(a, a.bdd_etat_init());
  ASSERT_EQ(cases.size(), 1u);
  EXPECT_EQ(cases[0].cond, c.m().Bdd_one());
  EXPECT_EQ(cases[0].next, c.NOT(c.var("s")));
  EXPECT_EQ(cases[0].outs, c.var("z"));
}

TEST(symbolic_step, InputCopiedIntoALatchSplitsOnThatInput) {
  circuit_builder c({{"s", "n", 0}}, {"a"}, {"z"});
  c.eq("n", c.var("a"));
  c.eq("z", c.var("s"));
  b_automaton& a = c.automaton();
  auto cases = step(a, a.bdd_etat_init());
  // s starts at 0, which decides z but leaves n = a open. The split gives the positive side of a
  // first.
  ASSERT_EQ(cases.size(), 2u);
  EXPECT_EQ(cases[0].cond, c.var("a"));
  EXPECT_EQ(cases[0].next, c.var("s"));
  EXPECT_EQ(cases[1].cond, c.NOT(c.var("a")));
  EXPECT_EQ(cases[1].next, c.NOT(c.var("s")));
  for (const b_autom_case& k : cases) EXPECT_EQ(k.outs, c.NOT(c.var("z")));
}

TEST(symbolic_step, SignalsWithoutAnEquationGiveNoLiteral) {
  circuit_builder c({{"s", "n", 0}, {"t", "u", 1}}, {"a"}, {"y", "z"});
  c.eq("n", c.NOT(c.var("s")));  // u and y have no table
  c.eq("z", c.var("t"));
  b_automaton& a = c.automaton();
  auto cases = step(a, a.bdd_etat_init());
  ASSERT_EQ(cases.size(), 1u);
  // The next cube has no literal on t because u has no equation, and the outputs have none on y. A
  // missing equation must not be read as 0.
  EXPECT_EQ(cases[0].next, c.var("s"));
  EXPECT_EQ(cases[0].outs, c.var("z"));
}

// p = a.b is split first; the rest of the input space, !(a.b), must not fix q = a.!b.
TEST(symbolic_step, SplitOnTheNegatedImplicantKeepsEveryCaseExact) {
  circuit_builder c({}, {"a", "b"}, {"p", "q"});
  bdd a = c.var("a"), b = c.var("b"), p = c.var("p"), q = c.var("q");
  c.eq("p", c.AND(a, b));
  c.eq("q", c.AND(a, c.NOT(b)));
  auto cases = step(c.automaton(), c.m().Bdd_one());
  // The condition a.b settles p = 1 and q = 0. What remains, !(a.b), still holds both a.!b, where
  // q is 1, and !a, where q is 0, so it has to be divided once more.
  ASSERT_EQ(cases.size(), 3u);
  struct expected {
    bdd cond, outs;
  } table[] = {{c.AND(a, b), c.AND(p, c.NOT(q))},
               {c.AND(a, c.NOT(b)), c.AND(c.NOT(p), q)},
               {c.NOT(a), c.AND(c.NOT(p), c.NOT(q))}};
  for (std::size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(cases[k].cond, table[k].cond) << k;
    EXPECT_EQ(cases[k].outs, table[k].outs) << k;
    // There is no latch, so each next state is the empty conjunction, one.
    EXPECT_EQ(cases[k].next, c.m().Bdd_one()) << k;
  }
}

TEST(symbolic_step, StatesWithMoreThanAThousandCasesAreReturnedWhole) {
  constexpr int width = 11;  // parity of 11 inputs: 2048 full input cubes
  std::set<std::string> inputs;
  for (int k = 0; k < width; ++k) inputs.insert("i" + std::to_string(k));
  circuit_builder c({}, inputs, {"z"});
  bdd parity = c.m().Bdd_zero();
  for (const std::string& i : inputs) parity = c.XOR(parity, c.var(i));
  c.eq("z", parity);
  auto cases = step(c.automaton(), c.m().Bdd_one());
  // Flipping any one input flips the parity, so no case can leave an input open: 2^11 = 2048
  // conditions.
  EXPECT_EQ(cases.size(), 2048u);
}

// --- Random circuits -------------------------------------------------------------------

struct random_circuit {
  std::unique_ptr<circuit_builder> c;
  std::vector<std::string> inputs, states, nexts, locals, outputs;
};

// Inputs i*, latches s*/n*, locals l* and outputs o*; every defined signal reads a few
// earlier signals through random connectives, so the circuit has no loop.
random_circuit make_random_circuit(std::mt19937& rng) {
  random_circuit r;
  // Both bounds are included. The generator is fixed by its seed, but the standard leaves the
  // algorithm of this distribution open, so another library may draw other circuits from the same
  // seed.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int n_in = pick(1, 4), n_latch = pick(0, 3), n_local = pick(0, 4), n_out = pick(1, 3);
  std::vector<latch_decl> latches;
  for (int k = 0; k < n_in; ++k) r.inputs.push_back("i" + std::to_string(k));
  for (int k = 0; k < n_latch; ++k) {
    r.states.push_back("s" + std::to_string(k));
    r.nexts.push_back("n" + std::to_string(k));
    latches.push_back({r.states.back(), r.nexts.back(), pick(0, 1)});
  }
  for (int k = 0; k < n_local; ++k) r.locals.push_back("l" + std::to_string(k));
  for (int k = 0; k < n_out; ++k) r.outputs.push_back("o" + std::to_string(k));
  r.c = std::make_unique<circuit_builder>(
      latches, std::set<std::string>(r.inputs.begin(), r.inputs.end()),
      std::set<std::string>(r.outputs.begin(), r.outputs.end()),
      std::set<std::string>(r.locals.begin(), r.locals.end()));
  circuit_builder& c = *r.c;

  // Only inputs, current states and locals already defined become sources. Next states and outputs
  // are not added, so nothing reads them.
  std::vector<std::string> sources = r.inputs;
  sources.insert(sources.end(), r.states.begin(), r.states.end());
  auto random_function = [&]() {
    bdd f = c.var(sources[pick(0, static_cast<int>(sources.size()) - 1)]);
    // Zero to three further terms are folded in from the left, so a function may also be a plain
    // copy of one source.
    for (int terms = pick(0, 3); terms > 0; --terms) {
      bdd g = c.var(sources[pick(0, static_cast<int>(sources.size()) - 1)]);
      if (pick(0, 1) == 1) g = c.NOT(g);
      switch (pick(0, 2)) {
        case 0: f = c.AND(f, g); break;
        case 1: f = c.OR(f, g); break;
        default: f = c.XOR(f, g); break;
      }
    }
    // About one function in ten is replaced by a constant, to meet signals that are decided before
    // any input is known.
    if (pick(0, 9) == 0) f = pick(0, 1) == 1 ? c.m().Bdd_one() : c.m().Bdd_zero();
    return f;
  };
  for (const std::string& l : r.locals) {
    c.eq(l, random_function());
    // The name is added after its own equation is made, so a local can read earlier locals but not
    // itself.
    sources.push_back(l);
  }
  for (const std::string& o : r.outputs) c.eq(o, random_function());
  for (const std::string& n : r.nexts) c.eq(n, random_function());
  return r;
}

// A random state cube over the state variables.
bdd random_state(random_circuit& r, std::mt19937& rng) {
  circuit_builder& c = *r.c;
  // Each latch gets a literal, so the cube is a full state; without latches it stays the constant
  // one.
  bdd state = c.m().Bdd_one();
  for (const std::string& s : r.states)
    state = c.AND(state, rng() % 2 == 1 ? c.var(s) : c.NOT(c.var(s)));
  return state;
}

// Value of `name` in a cube: 1, 0, or 2 when the cube has no literal on it.
int value_in(circuit_builder& c, const bdd& cube, const std::string& name) {
  bdd v = c.var(name);
  // The cube must not be zero: zero implies everything, and the answer would be 1 for each name.
  if (c.m().Bdd_imply(cube, v)) return 1;
  if (c.m().Bdd_imply(cube, c.NOT(v))) return 0;
  return 2;
}

TEST(symbolic_step, CasesPartitionTheInputsAndAgreeWithTheConcreteStep) {
  std::mt19937 rng(20261213);
  for (int round = 0; round < 300; ++round) {
    random_circuit r = make_random_circuit(rng);
    circuit_builder& c = *r.c;
    b_automaton& a = c.automaton();
    bdd state = random_state(r, rng);
    auto cases = step(a, state);

    bdd covered = c.m().Bdd_zero();
    // Conditions that exclude each other in pairs and whose union is one form a partition: no
    // input valuation is lost or counted twice.
    for (std::size_t x = 0; x < cases.size(); ++x) {
      for (std::size_t y = x + 1; y < cases.size(); ++y)
        ASSERT_TRUE(c.m().Bdds_excl(cases[x].cond, cases[y].cond)) << round;
      covered = c.OR(covered, cases[x].cond);
    }
    ASSERT_EQ(covered, c.m().Bdd_one()) << round;

    long total = c.m().Variables_number();
    // With at most 4 inputs, 16 valuations cover the whole input space. Bit k belongs to input k,
    // so bits = 2 with two inputs means i0 = 0 and i1 = 1.
    for (unsigned bits = 0; bits < (1u << r.inputs.size()); ++bits) {
      std::vector<int> in(total, 2), out(total, -1);
      // States take the first positions in the order of declaration, so k is also the position of
      // latch k. Next states, locals and outputs stay at 2 for the step to fill.
      for (std::size_t k = 0; k < r.states.size(); ++k) in[k] = value_in(c, state, r.states[k]);
      bdd valuation = state;
      for (std::size_t k = 0; k < r.inputs.size(); ++k) {
        int bit = (bits >> k) & 1;
        in[c.idx(r.inputs[k])] = bit;
        valuation = c.AND(valuation, bit ? c.var(r.inputs[k]) : c.NOT(c.var(r.inputs[k])));
      }
      ASSERT_EQ(a.evaluation_etat_suivant(in.data(), 0, out.data()), 1) << round;
      int matches = 0;
      for (const b_autom_case& k : cases) {
        // The valuation fixes each state and input, so it implies a condition exactly when it lies
        // inside that case.
        if (!c.m().Bdd_imply(valuation, k.cond)) continue;
        ++matches;
        // The concrete step moves the next state into the state positions, so out[s] is compared
        // with the next cube and not with the old state.
        for (std::size_t s = 0; s < r.states.size(); ++s)
          EXPECT_EQ(value_in(c, k.next, r.states[s]), out[s]) << round << " " << r.states[s];
        for (const std::string& o : r.outputs)
          EXPECT_EQ(value_in(c, k.outs, o), out[c.idx(o)]) << round << " " << o;
      }
      ASSERT_EQ(matches, 1) << round;
    }
  }
}

// The step as a breadth-first split of whole forest copies, with the forest's own
// simplification operations: the fast step must give the very same cases in the same order.
std::vector<b_autom_case> step_on_forest_copies(b_automaton& a, const bdd& state) {
  bddpp_manager& m = *a.manager_associe();
  // Positions run states, next states, inputs, outputs: with 2 latches and 3 inputs the first
  // output is at 2 * 2 + 3 = 7.
  long n = a.nb_state_vars(), first_output = 2 * n + a.nb_inputs();
  // User type 1 is the one next-state and output equations carry, and those are the equations read
  // when a case is complete.
  std::list<int> keep{1};
  auto literal_of = [&](Bddexpressionwood& f, long index, long var) {
    Bddexpression* e = f.equation(index);
    // A signal without an equation contributes one, which leaves the conjunction unchanged and so
    // gives no literal.
    if (e == nullptr) return m.Bdd_one();
    return m.Bdd_is_one_tautologic(e->bddexp) ? m.Bdd_var_by_index(var)
                                               : m.Bdd_not(m.Bdd_var_by_index(var));
  };
  std::vector<b_autom_case> cases;
  std::deque<std::pair<std::unique_ptr<Bddexpressionwood>, bdd>> queue;
  queue.emplace_back(std::make_unique<Bddexpressionwood>(a.wood_associee()), m.Bdd_one());
  // Each queue entry pairs a forest with the condition it has been reduced under. The first has
  // only the state applied, so its condition is one.
  queue.back().first->reduce_expressions(state, keep);
  while (!queue.empty()) {
    auto [f, cond] = std::move(queue.front());
    queue.pop_front();
    bdd d = f->reduce_proposition_by_assertion();
    // One means there is nothing left to split on, so the equations are constants by now and
    // literal_of only has to tell one from zero.
    if (m.Bdd_is_one_tautologic(d)) {
      b_autom_case k{cond, m.Bdd_one(), m.Bdd_one()};
      // The equation is read at n + s, but the literal goes on s, which turns the next-state
      // variable into the current one.
      for (long s = 0; s < n; ++s) k.next = m.Bdd_and(k.next, literal_of(*f, n + s, s));
      for (long o = 0; o < a.nb_outputs(); ++o)
        k.outs = m.Bdd_and(k.outs, literal_of(*f, first_output + o, first_output + o));
      cases.push_back(k);
      continue;
    }
    std::vector<std::pair<std::unique_ptr<Bddexpressionwood>, bdd>> others;
    // The complement of d is cut into cubes. Each cube is removed from the rest before the next is
    // taken, so the cubes do not overlap, and the loop ends once the rest is zero.
    for (bdd rest = m.Bdd_not(d); !m.Bdd_is_zero_tautologic(rest);) {
      bdd cube = m.Bdd_satisfy(rest);
      rest = m.Bdd_and(rest, m.Bdd_not(cube));
      // The copies must be taken before f itself is reduced by d, or they would inherit an
      // assumption that contradicts their own cube.
      others.emplace_back(std::make_unique<Bddexpressionwood>(f.get()), cube);
    }
    f->reduce_expressions(d, keep);
    // The branch for d is queued ahead of its complement cubes. Together with taking from the
    // front, this fixes the order of the cases that the comparison relies on.
    queue.emplace_back(std::move(f), m.Bdd_and(d, cond));
    for (auto& [g, cube] : others) {
      g->reduce_expressions(cube, keep);
      queue.emplace_back(std::move(g), m.Bdd_and(cube, cond));
    }
  }
  return cases;
}

// Several steps on each circuit, so that later steps meet what earlier ones remembered;
// some states leave a latch without a value.
TEST(symbolic_step, SameCasesAsSplittingWholeForestCopies) {
  std::mt19937 rng(4242);
  for (int round = 0; round < 300; ++round) {
    random_circuit r = make_random_circuit(rng);
    b_automaton& a = r.c->automaton();
    for (int visit = 0; visit < 6; ++visit) {
      bdd state = random_state(r, rng);
      // Visits 2 and 5 quantify one random latch away, which removes its literal from the cube.
      // Circuits without latches keep the state one.
      if (visit % 3 == 2 && !r.states.empty())
        state = r.c->m().Bdd_exist(state, r.c->var(r.states[rng() % r.states.size()]));
      auto fast = step(a, state);
      auto reference = step_on_forest_copies(a, state);
      // Sizes are asserted first because the loop below indexes both lists with the same k.
      ASSERT_EQ(fast.size(), reference.size()) << round << " visit " << visit;
      for (std::size_t k = 0; k < fast.size(); ++k) {
        EXPECT_EQ(fast[k].cond, reference[k].cond) << round << " visit " << visit << " case " << k;
        EXPECT_EQ(fast[k].next, reference[k].next) << round << " visit " << visit << " case " << k;
        EXPECT_EQ(fast[k].outs, reference[k].outs) << round << " visit " << visit << " case " << k;
      }
    }
  }
}

// The literal form of the step, from a state given as a cube or as literals: the same
// conditions, and literals whose cubes are the next states and outputs of the cube form.
TEST(symbolic_step, LiteralCasesAreTheCubeCasesAsLiterals) {
  std::mt19937 rng(1312);
  for (int round = 0; round < 200; ++round) {
    random_circuit r = make_random_circuit(rng);
    circuit_builder& c = *r.c;
    b_automaton& a = c.automaton();
    const long latches = a.nb_state_vars();
    for (int visit = 0; visit < 4; ++visit) {
      std::vector<std::pair<long, int>> state_literals;
      for (long k = 0; k < latches; ++k)
        state_literals.emplace_back(k, static_cast<int>(rng() % 2));
      std::vector<std::pair<long, int>> copy = state_literals;
      // The cube is built from a copy, so the list handed to the literal overload further down
      // stays as it was drawn.
      bdd state = Bdd_cube_of_literals(c.m(), copy);
      auto cases = step(a, state);
      b_autom_literal_cases from_cube, from_literals;
      ASSERT_EQ(a.evaluation_etats_suivants(state, from_cube), static_cast<long>(cases.size()));
      ASSERT_EQ(a.evaluation_etats_suivants(state_literals, from_literals),
                static_cast<long>(cases.size()));
      std::vector<std::pair<long, int>> own;  // a case's own literals
      for (const b_autom_literal_cases* form : {&from_cube, &from_literals}) {
        // The list called first has one entry more than there are cases, so even the last case has
        // an end to its run.
        ASSERT_EQ(form->first.size(), cases.size() + 1) << round;
        for (std::size_t k = 0; k < cases.size(); ++k) {
          EXPECT_EQ(form->cond[k], cases[k].cond) << round << " case " << k;
          std::vector<std::pair<long, int>> next, outs;
          own.clear();
          for (const step_literal* l = form->begin_of(k); l != form->end_of(k); ++l)
            own.push_back(l->as_pair());
          using literal_list = std::vector<std::pair<long, int>>;
          // A case's full result is the shared base plus its own run. Each of the two must be
          // sorted by itself; the two together need not be.
          for (const literal_list* run : {&form->base, static_cast<const literal_list*>(&own)}) {
            EXPECT_TRUE(std::is_sorted(run->begin(), run->end())) << round;
            // Next-state literals use the position of the current state variable, below the number
            // of latches. Anything from there up is an output.
            for (const auto& l : *run) (l.first < latches ? next : outs).push_back(l);
          }
          EXPECT_EQ(Bdd_cube_of_literals(c.m(), next), cases[k].next) << round << " case " << k;
          EXPECT_EQ(Bdd_cube_of_literals(c.m(), outs), cases[k].outs) << round << " case " << k;
        }
      }
    }
  }
}

}  // namespace
