// Forward exploration of the reachable states with the symbolic step, over circuits built in
// code: states per second, cases per second and the peak memory of the run.
#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "automaton/b_automaton.h"
#include "exploration.h"

namespace {

struct circuit {
  std::unique_ptr<b_autom_dec> dec;
  std::unique_ptr<b_automaton> automaton;
  ~circuit() {
    automaton.reset();
    dec.reset();
  }
  bddpp_manager& m() { return *dec->manager_associe(); }
  bdd var(const std::string& name) { return m().Bdd_var_by_name(name); }
  void eq(const std::string& name, const bdd& f) {
    dec->wood_associee()->define(name, var(name), f, 0, 0);
  }
};

std::string name(const char* prefix, int k) {
  std::string digits = std::to_string(k);
  return prefix + std::string(4 - digits.size(), '0') + digits;  // sorts as numbered
}

std::unique_ptr<circuit> declare(int latches, int inputs, int outputs, int locals) {
  std::list<std::string> states, nexts;
  std::set<std::string> in, out, loc;
  for (int k = 0; k < latches; ++k) {
    states.push_back(name("s", k));
    nexts.push_back(name("n", k));
  }
  for (int k = 0; k < inputs; ++k) in.insert(name("i", k));
  for (int k = 0; k < outputs; ++k) out.insert(name("o", k));
  for (int k = 0; k < locals; ++k) loc.insert(name("l", k));
  auto c = std::make_unique<circuit>();
  c->dec = std::make_unique<b_autom_dec>(states, nexts, in, out, loc);
  return c;
}

void finish(circuit& c, int latches) {
  std::vector<int> init(latches, 0);
  c.automaton = std::make_unique<b_automaton>(c.dec.get(), init.data());
  c.automaton->sort();
}

// Binary counter with an enable input; the carry chain is a chain of locals. Output: all ones.
std::unique_ptr<circuit> counter(int bits) {
  auto c = declare(bits, 1, 1, bits);
  bddpp_manager& m = c->m();
  for (int k = 0; k < bits; ++k) {
    bdd carry_in = k == 0 ? c->var(name("i", 0)) : c->var(name("l", k - 1));
    c->eq(name("l", k), m.Bdd_and(carry_in, c->var(name("s", k))));
    c->eq(name("n", k), m.Bdd_xor(c->var(name("s", k)), carry_in));
  }
  c->eq(name("o", 0), c->var(name("l", bits - 1)));
  finish(*c, bits);
  return c;
}

// Random control logic: every local reads two or three earlier signals, every latch and
// output one local or source; seeded, so every run measures the same circuit.
std::unique_ptr<circuit> random_logic(int latches, int inputs, int locals, unsigned seed) {
  constexpr int outputs = 4;
  auto c = declare(latches, inputs, outputs, locals);
  bddpp_manager& m = c->m();
  std::mt19937 rng(seed);
  std::vector<bdd> sources;
  for (int k = 0; k < inputs; ++k) sources.push_back(c->var(name("i", k)));
  for (int k = 0; k < latches; ++k) sources.push_back(c->var(name("s", k)));
  auto any = [&]() {
    bdd f = sources[rng() % sources.size()];
    return rng() % 2 ? f : m.Bdd_not(f);
  };
  for (int k = 0; k < locals; ++k) {
    bdd f = any();
    for (int terms = 1 + rng() % 2; terms > 0; --terms) f = rng() % 3 ? m.Bdd_and(f, any()) : m.Bdd_xor(f, any());
    c->eq(name("l", k), f);
    sources.push_back(c->var(name("l", k)));
  }
  for (int k = 0; k < latches; ++k) c->eq(name("n", k), any());
  for (int k = 0; k < outputs; ++k) c->eq(name("o", k), any());
  finish(*c, latches);
  return c;
}

void BM_counter(benchmark::State& run) {
  auto c = counter(static_cast<int>(run.range(0)));
  explore(run, *c->automaton, 1L << 22);
}
BENCHMARK(BM_counter)->Arg(12)->Arg(16)->Unit(benchmark::kMillisecond);

// A million states: memory must stay at what the exploration itself holds.
BENCHMARK(BM_counter)->Arg(20)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_random_logic(benchmark::State& run) {
  auto c = random_logic(static_cast<int>(run.range(0)), static_cast<int>(run.range(1)),
                        static_cast<int>(run.range(2)), 7);
  explore(run, *c->automaton, 20000);
}
BENCHMARK(BM_random_logic)->Args({12, 4, 60})->Args({20, 6, 200})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_random_logic)->Args({32, 8, 600})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
