#include "sat/pdr.h"

#include <algorithm>
#include <queue>

namespace sat {

namespace {

int latch_of(int l) { return (l < 0 ? -l : l) - 1; }

bool cube_less(int x, int y) {
  return latch_of(x) < latch_of(y) || (latch_of(x) == latch_of(y) && x < y);
}

// True when every literal of a is in b (b then is a subset of a's states).
bool subsumes(const cube& a, const cube& b) {
  return std::includes(b.begin(), b.end(), a.begin(), a.end(), cube_less);
}

// True when literal l contradicts every initial state.
bool excludes_init(const circuit_aig& c, int l) {
  const std::size_t k = static_cast<std::size_t>(latch_of(l));
  return !c.any_init[k] && c.init[k] != (l > 0);
}

}  // namespace

struct pdr::obligation {
  cube states;
  int level;
  int parent;          // obligation these states lead into; -1: the target itself
  step_values values;  // inputs that take every state of `states` there
  long order;          // later obligations first among equal levels
};

pdr::pdr(const circuit_aig& circuit, const run_control& control)
    : c(circuit), terminator(control) {
  frames.push_back(new_solver());
  for (std::size_t k = 0; k < c.latch.size(); ++k) {
    if (c.any_init[k]) continue;  // either value starts
    frames[0]->add(c.init[k] ? fixed_lit(c.latch[k]) : -fixed_lit(c.latch[k]));
    frames[0]->add(0);
  }
  lifter = new_solver();
  lifter_variables = static_cast<int>(c.graph.node_count()) + 1;
  lemmas.emplace_back();
}

pdr::~pdr() = default;

std::unique_ptr<CaDiCaL::Solver> pdr::new_solver() {
  auto s = std::make_unique<CaDiCaL::Solver>();
  s->connect_terminator(&terminator);
  add_fixed_copy(*s, c.graph);
  return s;
}

int pdr::solve(CaDiCaL::Solver& s) {
  ++counters.sat_calls;
  // Every question of a frame is about a transition from its states, which counts only
  // when the constraints hold; the lifter asks them itself. Assumed rather than added: a
  // frame whose every state is blocked would make a later clause false at the root, and the
  // solver prints on the standard output when it is given one.
  if (&s != lifter.get() && c.constraint != aig_true) s.assume(fixed_lit(c.constraint));
  const int status = s.solve();
  if (status == 0) throw stopped{};
  return status;
}

int pdr::cur_lit(int l) const {
  const int v = fixed_lit(c.latch[static_cast<std::size_t>(latch_of(l))]);
  return l > 0 ? v : -v;
}

int pdr::next_lit(int l) const {
  const int v = fixed_lit(c.next[static_cast<std::size_t>(latch_of(l))]);
  return l > 0 ? v : -v;
}

bool pdr::contains_init(const cube& states) const {
  for (int l : states)
    if (excludes_init(c, l)) return false;
  return true;
}

CaDiCaL::Solver& pdr::frame(int level) { return *frames[static_cast<std::size_t>(level)]; }

void pdr::ensure_frames(int top) {
  while (static_cast<int>(frames.size()) <= top) {
    frames.push_back(new_solver());
    lemmas.emplace_back();
    for (const cube& l : invariant_lemmas) {
      for (int x : l) frames.back()->add(-cur_lit(x));
      frames.back()->add(0);
    }
  }
  counters.frames = static_cast<long>(frames.size()) - 1;
  terminator.bounds().note(&run_progress::frame, counters.frames);
}

void pdr::extract(CaDiCaL::Solver& s, std::vector<int>& state, step_values& values) const {
  auto truth = [&](aig_lit a) {
    const int l = fixed_lit(a);
    return s.val(l) > 0;  // positive exactly when the literal is true
  };
  state.clear();
  for (std::size_t k = 0; k < c.latch.size(); ++k) {
    const int l = static_cast<int>(k) + 1;
    state.push_back(truth(c.latch[k]) ? l : -l);
  }
  values.inputs.clear();
  values.free.clear();
  for (aig_lit a : c.inputs) values.inputs.push_back(truth(a) ? 1 : 0);
  for (aig_lit a : c.free) values.free.push_back(truth(a) ? 1 : 0);
  values.state.clear();
  for (aig_lit a : c.latch) values.state.push_back(truth(a) ? 1 : 0);
}

// The states of `state` that matter: with these inputs, every state agreeing
// with the returned cube goes into `successor` (or is a target transition).
cube pdr::lift(const std::vector<int>& state, const step_values& values, const cube* successor,
               aig_lit target) {
  CaDiCaL::Solver& s = *lifter;
  // The successor not reached, as one clause; literals that are constant are
  // settled here (the solver must not be given a clause false at its root).
  std::vector<int> missed;
  if (successor != nullptr)
    for (int l : *successor) missed.push_back(-next_lit(l));
  else
    missed.push_back(-fixed_lit(target));
  // The transition must count too: a state of the cube where a constraint fails takes none.
  if (successor != nullptr && c.constraint != aig_true) missed.push_back(-fixed_lit(c.constraint));
  std::vector<int> clause;
  for (int l : missed) {
    if (l == -1) return state;  // a literal that is always true: cannot happen after a model
    if (l != 1) clause.push_back(l);
  }
  if (clause.empty()) return {};  // every state goes there: no latch matters
  // The clause is switched on by a fresh selector for this call only, then
  // retired by a unit. (A constraint clause, which the assumptions falsify
  // outright here, makes the solver print on the standard output.)
  const int selector = ++lifter_variables;
  s.add(-selector);
  for (int l : clause) s.add(l);
  s.add(0);
  s.assume(selector);
  for (std::size_t k = 0; k < c.inputs.size(); ++k)
    s.assume(values.inputs[k] ? fixed_lit(c.inputs[k]) : -fixed_lit(c.inputs[k]));
  for (std::size_t k = 0; k < c.free.size(); ++k)
    s.assume(values.free[k] ? fixed_lit(c.free[k]) : -fixed_lit(c.free[k]));
  for (int l : state) s.assume(cur_lit(l));
  const int status = solve(s);
  cube lifted;
  for (int l : state)
    if (status != 20 || s.failed(cur_lit(l))) lifted.push_back(l);  // 10 cannot happen
  s.add(-selector), s.add(0);
  return lifted;
}

bool pdr::blocked_at(const cube& states, int level, cube* core) {
  CaDiCaL::Solver& s = frame(level - 1);
  // The empty cube holds every state, the initial one too: never blocked.
  if (states.empty()) {
    solve(s);
    return false;
  }
  for (int l : states) s.constrain(-cur_lit(l));
  s.constrain(0);
  for (int l : states) s.assume(next_lit(l));
  if (solve(s) == 10) return false;
  if (core == nullptr) return true;
  core->clear();
  for (int l : states)
    if (s.failed(next_lit(l))) core->push_back(l);
  // The smaller cube must still leave out the initial state: put back a
  // literal that the initial state contradicts.
  if (contains_init(*core)) {
    for (int l : states)
      if (excludes_init(c, l)) {
        core->insert(std::lower_bound(core->begin(), core->end(), l, cube_less), l);
        break;
      }
  }
  return true;
}

bool pdr::already_blocked(const cube& states, int level) {
  CaDiCaL::Solver& s = frame(level);
  for (int l : states) s.assume(cur_lit(l));
  return solve(s) == 20;
}

cube pdr::generalise(const cube& states, int level) {
  cube current = states;
  // Try to drop each literal once; a success may shrink the cube further through the core.
  for (std::size_t i = 0; i < current.size();) {
    cube candidate = current;
    candidate.erase(candidate.begin() + static_cast<long>(i));
    cube core;
    if (candidate.empty() || contains_init(candidate) || !blocked_at(candidate, level, &core)) {
      ++i;
      continue;
    }
    // The core keeps the order of the cube; literals before i were kept already.
    std::size_t kept_before = 0;
    for (int l : core)
      if (std::find(current.begin(), current.begin() + static_cast<long>(i), l) !=
          current.begin() + static_cast<long>(i))
        ++kept_before;
    current = core;
    i = std::min(kept_before, current.size());
  }
  return current;
}

void pdr::add_lemma(const cube& states, int level) {
  ++counters.blocked_cubes;
  // Drop weaker lemmas of the frames up to this one: this lemma implies them.
  for (int j = 1; j <= level; ++j) {
    auto& at = lemmas[static_cast<std::size_t>(j)];
    at.erase(std::remove_if(at.begin(), at.end(),
                            [&](const cube& other) { return subsumes(states, other); }),
             at.end());
  }
  lemmas[static_cast<std::size_t>(level)].push_back(states);
  for (int j = 1; j <= level; ++j) {
    for (int l : states) frame(j).add(-cur_lit(l));
    frame(j).add(0);
  }
}

bool pdr::block(cube bad, const step_values& bad_values, int level, run_values& run) {
  std::vector<obligation> pool;
  auto later = [&](int a, int b) {
    const obligation& x = pool[static_cast<std::size_t>(a)];
    const obligation& y = pool[static_cast<std::size_t>(b)];
    return x.level != y.level ? x.level > y.level : x.order < y.order;
  };
  std::priority_queue<int, std::vector<int>, decltype(later)> queue(later);
  long order = 0;
  auto enqueue = [&](obligation o) {
    o.order = order++;
    pool.push_back(std::move(o));
    queue.push(static_cast<int>(pool.size() - 1));
  };
  enqueue({std::move(bad), level, -1, bad_values, 0});
  while (!queue.empty()) {
    const int id = queue.top();
    obligation o = pool[static_cast<std::size_t>(id)];
    if (o.level == 0) {
      for (int at = id; at >= 0; at = pool[static_cast<std::size_t>(at)].parent)
        run.push_back(pool[static_cast<std::size_t>(at)].values);
      return true;
    }
    if (already_blocked(o.states, o.level)) {
      queue.pop();
      continue;
    }
    cube core;
    if (blocked_at(o.states, o.level, &core)) {
      queue.pop();
      cube lemma = generalise(core, o.level);
      int at = o.level;
      const int top = static_cast<int>(frames.size()) - 1;
      while (at < top && blocked_at(lemma, at + 1, nullptr)) ++at;
      add_lemma(lemma, at);
      if (at < level) {
        o.level = at + 1;
        enqueue(std::move(o));
      }
      continue;
    }
    std::vector<int> state;
    step_values values;
    extract(frame(o.level - 1), state, values);
    cube pred = lift(state, values, &o.states, 0);
    enqueue({std::move(pred), o.level - 1, id, std::move(values), 0});
  }
  return false;
}

int pdr::propagate(int upto) {
  for (int i = 1; i <= upto; ++i) {
    std::vector<cube> stay;
    std::vector<cube> moving = lemmas[static_cast<std::size_t>(i)];
    for (const cube& l : moving) {
      if (blocked_at(l, i + 1, nullptr)) {
        lemmas[static_cast<std::size_t>(i + 1)].push_back(l);
        for (int x : l) frame(i + 1).add(-cur_lit(x));
        frame(i + 1).add(0);
      } else {
        stay.push_back(l);
      }
    }
    lemmas[static_cast<std::size_t>(i)] = std::move(stay);
    if (lemmas[static_cast<std::size_t>(i)].empty()) return i;
  }
  return 0;
}

pdr::answer pdr::reach(aig_lit target) {
  answer result;
  try {
    std::vector<int> state;
    step_values values;
    frame(0).assume(fixed_lit(target));
    if (solve(frame(0)) == 10) {
      extract(frame(0), state, values);
      result.outcome = search_outcome::found;
      result.run.push_back(values);
      return result;
    }
    for (int k = 1;; ++k) {
      ensure_frames(k + 1);
      for (;;) {
        frame(k).assume(fixed_lit(target));
        if (solve(frame(k)) == 20) break;
        extract(frame(k), state, values);
        cube bad = lift(state, values, nullptr, target);
        if (block(std::move(bad), values, k, result.run)) {
          result.outcome = search_outcome::found;
          return result;
        }
      }
      if (const int equal = propagate(k); equal > 0) {
        // F_equal = F_equal+1: the lemmas from there on are inductive and exclude the target.
        for (std::size_t j = static_cast<std::size_t>(equal) + 1; j < lemmas.size(); ++j) {
          for (cube& l : lemmas[j]) {
            for (std::size_t f = j + 1; f < frames.size(); ++f) {
              for (int x : l) frames[f]->add(-cur_lit(x));
              frames[f]->add(0);
            }
            invariant_lemmas.push_back(std::move(l));
          }
          lemmas[j].clear();
        }
        result.outcome = search_outcome::none;
        result.invariant = invariant_lemmas;
        return result;
      }
    }
  } catch (const stopped&) {
    result = answer{};
    return result;
  }
}

std::vector<lemma> pdr::lemmas_known() const {
  std::vector<lemma> known;
  for (std::size_t level = 1; level < lemmas.size(); ++level)
    for (const cube& l : lemmas[level]) known.push_back({l, static_cast<int>(level)});
  for (const cube& l : invariant_lemmas) known.push_back({l, lemma_forever});
  return known;
}

std::string check_invariant(const circuit_aig& circuit, const std::vector<cube>& invariant,
                            aig_lit target, const run_control& control) {
  for (const cube& l : invariant) {
    bool init_inside = true;
    for (int x : l)
      if (excludes_init(circuit, x)) init_inside = false;
    if (init_inside) return "the initial state breaks a clause of the invariant";
  }
  auto cur = [&](int x) {
    const int v = fixed_lit(circuit.latch[static_cast<std::size_t>(latch_of(x))]);
    return x > 0 ? v : -v;
  };
  auto next = [&](int x) {
    const int v = fixed_lit(circuit.next[static_cast<std::size_t>(latch_of(x))]);
    return x > 0 ? v : -v;
  };
  run_terminator terminator(control);
  CaDiCaL::Solver s;
  s.connect_terminator(&terminator);
  add_fixed_copy(s, circuit.graph);
  // Only transitions that count are asked about.
  const bool constrained = circuit.constraint != aig_true;
  if (constrained) s.assume(fixed_lit(circuit.constraint));
  for (const cube& l : invariant) {
    for (int x : l) s.add(-cur(x));
    s.add(0);
  }
  s.assume(fixed_lit(target));
  int status = s.solve();
  if (status == 0) return "stopped";
  if (status == 10) return "the invariant admits a target transition";
  // No clause may be broken in the next state: one question per clause.
  for (const cube& l : invariant) {
    for (int x : l) s.assume(next(x));
    if (constrained) s.assume(fixed_lit(circuit.constraint));
    status = s.solve();
    if (status == 0) return "stopped";
    if (status == 10) return "a transition leaves the invariant";
  }
  return {};
}

}  // namespace sat
