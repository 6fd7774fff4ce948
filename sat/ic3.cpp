#include "sat/ic3.h"

#include <algorithm>
#include <memory>
#include <queue>

namespace sat {

namespace {

int latch_of(int l) { return (l < 0 ? -l : l) - 1; }

bool cube_less(int x, int y) {
  return latch_of(x) < latch_of(y) || (latch_of(x) == latch_of(y) && x < y);
}

// True when every literal of a is in b (a's clause then implies b's).
bool subsumes(const cube& a, const cube& b) {
  return a.size() <= b.size() && std::includes(b.begin(), b.end(), a.begin(), a.end(), cube_less);
}

std::uint64_t summary_of(const cube& states) {
  std::uint64_t bits = 0;
  for (int l : states)
    bits |= std::uint64_t{1} << ((static_cast<unsigned>(l) * 0x9E3779B1u) >> 26);
  return bits;
}

// A counterexample to generalisation is blocked first at most this many times in a row,
// and blocking one may look for others this many levels deep. Only cubes of at most
// max_ctg_cube literals try it: in a wide design the cubes hold hundreds of latches, a
// predecessor of such a cube is seldom blocked, and the tries cost more than they save.
constexpr int max_ctgs = 3;
constexpr int max_ctg_depth = 1;
constexpr std::size_t max_ctg_cube = 24;

// Generalisation gives up after this many literals in a row that could not be dropped. In a
// wide design a lifted cube holds hundreds of latches of which few can go, and trying every
// one costs a question each; where literals do go, they go early in the order tried.
constexpr int max_failed_drops = 4;

// Where the frame's solver holds more than this many variables (the cones its questions
// have read), generalisation stops at the first literal that cannot be dropped. Such a
// question costs about a millisecond (on the HWMCC'24 ILA files; against 20 to 30 µs on the
// large ISCAS'89 circuits, whose questions read a few hundred to two thousand variables),
// and the lemmas kept closer to their lifted cube propagate better: on those files this
// halves the lemmas and takes a third of the time, where on the ISCAS'89 circuits the later
// drops still pay for their questions.
constexpr int wide_cone_variables = 5000;

}  // namespace

// A solver numbers only the nodes it has loaded, so that it decides no variable that none
// of its clauses reads.
struct ic3::frame_solver {
  CaDiCaL::Solver solver;
  std::vector<int> var;  // by AIG node: its solver variable, 0 while not loaded
  int variables = 0;
  int lit(aig_lit a) const {
    const int v = var[aig_node(a)];
    return aig_negated(a) ? -v : v;
  }
};

struct ic3::obligation {
  cube states;
  int level;
  std::shared_ptr<const obligation> parent;  // what these states lead into; null: the target
  step_values values;                        // inputs that take every state of `states` there
};

ic3::ic3(const circuit_aig& circuit, const run_control& run)
    : c(circuit), control(run), terminator(run), lifter(circuit),
      activity(circuit.latch.size(), 0) {
  frames.push_back(new_frame(true));
  lemmas.emplace_back();
}

ic3::~ic3() = default;

ic3::kept_cube ic3::kept(const cube& states) { return {states, summary_of(states)}; }

std::unique_ptr<ic3::frame_solver> ic3::new_frame(bool initial) {
  auto f = std::make_unique<frame_solver>();
  CaDiCaL::Solver& s = f->solver;
  s.connect_terminator(&terminator);
  // Many small questions: simplifying between them costs more than it saves.
  s.configure("plain");
  settle_for_many_questions(s);
  f->var.assign(c.graph.node_count(), 0);
  f->var[0] = ++f->variables;  // the constant, false
  s.add(-1), s.add(0);
  for (aig_lit a : c.constraints) {
    load(*f, a);
    s.add(f->lit(a)), s.add(0);
  }
  if (initial) {
    for (std::size_t k = 0; k < c.latch.size(); ++k)
      if (!c.any_start[k]) {
        load(*f, c.latch[k]);
        s.add(c.init[k] ? f->lit(c.latch[k]) : -f->lit(c.latch[k])), s.add(0);
      }
  } else {
    for (const kept_cube& l : invariant_lemmas) add_clause(*f, l.states);
  }
  return f;
}

void ic3::load(frame_solver& f, aig_lit a) {
  if (f.var[aig_node(a)] != 0) return;
  std::vector<std::uint32_t> stack{aig_node(a)};
  while (!stack.empty()) {
    const std::uint32_t n = stack.back();
    if (f.var[n] != 0) {
      stack.pop_back();
      continue;
    }
    if (!c.graph.is_and(n)) {
      f.var[n] = ++f.variables;
      stack.pop_back();
      continue;
    }
    const std::uint32_t a0 = aig_node(c.graph.fanin0(n)), a1 = aig_node(c.graph.fanin1(n));
    if (f.var[a0] == 0) {
      stack.push_back(a0);
      continue;
    }
    if (f.var[a1] == 0) {
      stack.push_back(a1);
      continue;
    }
    f.var[n] = ++f.variables;
    stack.pop_back();
    add_and_clauses(f.solver, f.var[n], f.lit(c.graph.fanin0(n)), f.lit(c.graph.fanin1(n)));
  }
}

void ic3::add_clause(frame_solver& f, const cube& states) {
  for (int l : states) f.solver.add(-cur_lit(f, l));
  f.solver.add(0);
}

int ic3::solve(frame_solver& f) {
  ++counters.sat_calls;
  const int status = f.solver.solve();
  if (status == 0) throw stopped{};
  return status;
}

void ic3::ensure_frames(int top_level) {
  while (top() < top_level) {
    frames.push_back(new_frame(false));
    lemmas.emplace_back();
  }
  counters.frames = top();
  if (control.progress != nullptr) control.progress->frame.store(counters.frames);
}

int ic3::cur_lit(frame_solver& f, int l) {
  const aig_lit a = aig_not_if(c.latch[static_cast<std::size_t>(latch_of(l))], l < 0);
  load(f, a);
  return f.lit(a);
}

aig_lit ic3::next_aig(int l) const {
  return aig_not_if(c.next[static_cast<std::size_t>(latch_of(l))], l < 0);
}

int ic3::next_lit(frame_solver& f, int l) {
  const aig_lit a = next_aig(l);
  load(f, a);
  return f.lit(a);
}

void ic3::extract(frame_solver& f, std::vector<int>& state, step_values& values) const {
  CaDiCaL::Solver& s = f.solver;
  // A node the solver has not loaded matters to none of its clauses: any value will do.
  auto truth = [&](aig_lit a) { return f.var[aig_node(a)] != 0 && s.val(f.lit(a)) > 0; };
  state.clear();
  values.state.clear();
  for (std::size_t k = 0; k < c.latch.size(); ++k) {
    const int l = static_cast<int>(k) + 1;
    const bool on = truth(c.latch[k]);
    state.push_back(on ? l : -l);
    values.state.push_back(on ? 1 : 0);
  }
  auto open = [&](aig_lit a) { return f.var[aig_node(a)] == 0 ? 1 : 0; };
  values.inputs.clear();
  values.free.clear();
  values.open_inputs.clear();
  values.open_free.clear();
  for (aig_lit a : c.inputs) {
    values.inputs.push_back(truth(a) ? 1 : 0);
    values.open_inputs.push_back(open(a));
  }
  for (aig_lit a : c.free) {
    values.free.push_back(truth(a) ? 1 : 0);
    values.open_free.push_back(open(a));
  }
}

cube ic3::lift(const std::vector<int>& state, const step_values& values, const cube* successor,
               aig_lit target) {
  std::vector<aig_lit> keep(c.constraints);
  if (successor != nullptr)
    for (int l : *successor) keep.push_back(next_aig(l));
  else
    keep.push_back(target);
  return lifter.lift(state, values, keep);
}

bool ic3::blocked_at(const cube& states, int level, cube* core) {
  frame_solver& f = frame(level - 1);
  CaDiCaL::Solver& s = f.solver;
  // The empty cube holds every state, initial ones too: never blocked.
  if (states.empty()) {
    solve(f);
    return false;
  }
  std::vector<int> next(states.size());
  for (std::size_t i = 0; i < states.size(); ++i) next[i] = next_lit(f, states[i]);
  for (int l : states) s.constrain(-cur_lit(f, l));
  s.constrain(0);
  for (int n : next) s.assume(n);
  if (solve(f) == 10) return false;
  if (core == nullptr) return true;
  core->clear();
  for (std::size_t i = 0; i < states.size(); ++i)
    if (s.failed(next[i])) core->push_back(states[i]);
  // The smaller cube must still leave out every initial state: put back a literal that
  // the initial states contradict.
  if (c.cube_meets_init(*core)) {
    for (int l : states)
      if (!c.cube_meets_init({l})) {
        core->insert(std::lower_bound(core->begin(), core->end(), l, cube_less), l);
        break;
      }
  }
  return true;
}

bool ic3::subsumed_at(const cube& states, int level) const {
  const std::uint64_t summary = summary_of(states);
  for (const kept_cube& l : invariant_lemmas)
    if ((l.summary & ~summary) == 0 && subsumes(l.states, states)) return true;
  for (std::size_t j = static_cast<std::size_t>(level); j < lemmas.size(); ++j)
    for (const kept_cube& l : lemmas[j])
      if ((l.summary & ~summary) == 0 && subsumes(l.states, states)) return true;
  return false;
}

// Tries to block `states` at `level` (as in blocked_at), shrinking it to the solver's core:
// a predecessor that stops a short cube is blocked one level lower when it can be, and the
// question is asked again. Shrinking the cube to the literals it shares with the
// predecessor instead costs more questions than it saves literals on the circuits we
// measured, so a cube whose predecessor stays is not blocked.
bool ic3::down(cube& states, int level, int depth) {
  int ctgs = 0;
  for (;;) {
    if (states.empty() || c.cube_meets_init(states)) return false;
    cube core;
    if (blocked_at(states, level, &core)) {
      states = std::move(core);
      return true;
    }
    if (depth > max_ctg_depth || states.size() > max_ctg_cube || ctgs >= max_ctgs ||
        level < 2)
      return false;
    std::vector<int> pred_state;
    step_values values;
    extract(frame(level - 1), pred_state, values);
    cube pred = lift(pred_state, values, &states, 0);
    cube pred_core;
    if (c.cube_meets_init(pred) || !blocked_at(pred, level - 1, &pred_core)) return false;
    ++ctgs;
    const int at = push_up(pred_core, level - 1);
    cube lemma = generalise(pred_core, at, depth + 1);
    add_lemma(lemma, at);
    ++counters.ctg_lemmas;
  }
}

// Literals are tried in order of how seldom their latch appears in the lemmas so far: a
// latch that many lemmas need is likely needed again, and trying it last leaves the
// others a better chance to go.
cube ic3::generalise(const cube& states, int level, int depth) {
  cube current = states;
  std::vector<int> order(states);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    return activity[static_cast<std::size_t>(latch_of(x))] <
           activity[static_cast<std::size_t>(latch_of(y))];
  });
  const int allowed_failures =
      frame(level - 1).variables > wide_cone_variables ? 1 : max_failed_drops;
  int failed_in_a_row = 0;
  for (int dropped : order) {
    if (current.size() <= 1 || failed_in_a_row >= allowed_failures) break;
    const auto at = std::lower_bound(current.begin(), current.end(), dropped, cube_less);
    if (at == current.end() || *at != dropped) continue;  // gone with an earlier core
    cube candidate = current;
    candidate.erase(candidate.begin() + (at - current.begin()));
    // The kept cube is a subset of the candidate.
    if (down(candidate, level, depth)) {
      current = std::move(candidate);
      failed_in_a_row = 0;
    } else {
      ++failed_in_a_row;
    }
  }
  return current;
}

// The highest level (up to the top frame) at which `states` is blocked, from `level` on.
int ic3::push_up(const cube& states, int level) {
  int at = level;
  while (at < top() && blocked_at(states, at + 1, nullptr)) ++at;
  return at;
}

void ic3::add_lemma(const cube& states, int level) {
  ++counters.lemmas;
  for (int l : states) activity[static_cast<std::size_t>(latch_of(l))] += 1;
  // Drop weaker lemmas of the frames up to this one: this lemma implies them.
  kept_cube lemma = kept(states);
  for (int j = 1; j <= level && j <= top(); ++j) {
    auto& at = lemmas[static_cast<std::size_t>(j)];
    at.erase(std::remove_if(at.begin(), at.end(),
                            [&](const kept_cube& other) {
                              return (lemma.summary & ~other.summary) == 0 &&
                                     subsumes(states, other.states);
                            }),
             at.end());
  }
  lemmas[static_cast<std::size_t>(level)].push_back(std::move(lemma));
  for (int j = 1; j <= level; ++j) add_clause(frame(j), states);
}

void ic3::enqueue(std::shared_ptr<obligation> o) {
  const int level = o->level;
  pending->push({level, obligation_order++, std::move(o)});
}

// Obligations blocked at `level` come back one frame later. Those that come back above the
// frame being cleared wait for the next frame: a chain of states that each frame pushes on
// grows from frame to frame into a run far longer than the frames (a deep counter's run).
bool ic3::block(int level, run_values& run) {
  while (!pending->empty() && pending->top().level <= level) {
    const std::shared_ptr<obligation> o = pending->top().what;
    if (o->level == 0) {
      for (const obligation* at = o.get(); at != nullptr; at = at->parent.get())
        run.push_back(at->values);
      return true;
    }
    if (subsumed_at(o->states, o->level)) {
      pending->pop();
      if (o->level < top()) {
        o->level += 1;
        enqueue(o);
      }
      continue;
    }
    cube core;
    if (blocked_at(o->states, o->level, &core)) {
      pending->pop();
      cube lemma = generalise(core, o->level, 0);
      const int at = push_up(lemma, o->level);
      add_lemma(lemma, at);
      // Blocked states are tried again one frame later, past the frame being cleared too
      // (a run found that way is longer, and BMC then looks for a shorter one).
      if (at < top()) {
        o->level = at + 1;
        enqueue(o);
      }
      continue;
    }
    std::vector<int> state;
    auto pred = std::make_shared<obligation>();
    extract(frame(o->level - 1), state, pred->values);
    pred->states = lift(state, pred->values, &o->states, 0);
    pred->level = o->level - 1;
    pred->parent = o;
    enqueue(std::move(pred));
  }
  return false;
}

// A lemma leaves its level only after the loop, and is copied up as soon as the frame
// above holds it: a stop in the middle (a question that runs out of time) leaves every
// clause of the frames' solvers recorded as a lemma, at worst at two levels, so the
// frames a later target reuses, and the invariants drawn from them, stay sound.
int ic3::propagate(int upto) {
  for (int i = 1; i <= upto; ++i) {
    std::vector<kept_cube>& here = lemmas[static_cast<std::size_t>(i)];
    std::vector<kept_cube>& above = lemmas[static_cast<std::size_t>(i + 1)];
    std::vector<bool> went_up(here.size(), false);
    for (std::size_t n = 0; n < here.size(); ++n) {
      if (!blocked_at(here[n].states, i + 1, nullptr)) continue;
      add_clause(frame(i + 1), here[n].states);
      above.push_back(here[n]);
      went_up[n] = true;
    }
    std::size_t kept = 0;
    for (std::size_t n = 0; n < here.size(); ++n) {
      if (went_up[n]) continue;
      if (kept != n) here[kept] = std::move(here[n]);  // a vector moved onto itself empties
      ++kept;
    }
    here.resize(kept);
    if (here.empty()) return i;
  }
  return 0;
}

ic3::answer ic3::reach(aig_lit target) {
  answer result;
  // The obligations left by a stopped search for the same target still lead to it.
  pending = &pending_of[target];
  try {
    std::vector<int> state;
    step_values values;
    load(frame(0), target);
    frame(0).solver.assume(frame(0).lit(target));
    if (solve(frame(0)) == 10) {
      extract(frame(0), state, values);
      result.outcome = search_outcome::found;
      result.run.push_back(values);
      return result;
    }
    // Frames made for earlier targets are checked against this one first; clauses are
    // pushed forward only from the first new frame on.
    const int known_top = top();
    for (int k = 1;; ++k) {
      ensure_frames(k + 1);
      frame_solver& fk = frame(k);
      load(fk, target);
      // The obligations left waiting for this frame first, then each target state it holds.
      for (bool first = true;; first = false) {
        if (!first) {
          fk.solver.assume(fk.lit(target));
          if (solve(fk) == 20) break;
          auto bad = std::make_shared<obligation>();
          extract(fk, state, bad->values);
          bad->states = lift(state, bad->values, nullptr, target);
          bad->level = k;
          enqueue(std::move(bad));
        }
        if (block(k, result.run)) {
          pending_of.erase(target);
          pending = nullptr;
          result.outcome = search_outcome::found;
          return result;
        }
      }
      if (k + 1 < known_top) continue;
      if (const int equal = propagate(k); equal > 0) {
        // F_equal = F_equal+1: the lemmas from there on are inductive and exclude the target.
        for (std::size_t j = static_cast<std::size_t>(equal) + 1; j < lemmas.size(); ++j) {
          for (kept_cube& l : lemmas[j]) {
            for (std::size_t f = j + 1; f < frames.size(); ++f) add_clause(*frames[f], l.states);
            invariant_lemmas.push_back(std::move(l));
          }
          lemmas[j].clear();
        }
        pending_of.erase(target);
        pending = nullptr;
        result.outcome = search_outcome::none;
        for (const kept_cube& l : invariant_lemmas) result.invariant.push_back(l.states);
        return result;
      }
    }
  } catch (const stopped&) {
    result = answer{};
    return result;
  }
}

std::vector<lemma> ic3::lemmas_known() const {
  std::vector<lemma> known;
  for (std::size_t level = 1; level < lemmas.size(); ++level)
    for (const kept_cube& l : lemmas[level]) known.push_back({l.states, static_cast<int>(level)});
  for (const kept_cube& l : invariant_lemmas) known.push_back({l.states, lemma_forever});
  return known;
}

std::string check_invariant(const circuit_aig& circuit, const std::vector<cube>& invariant,
                            aig_lit target, const run_control& control) {
  for (const cube& l : invariant)
    if (circuit.cube_meets_init(l)) return "an initial state breaks a clause of the invariant";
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
  settle_for_many_questions(s);
  s.connect_terminator(&terminator);
  add_fixed_copy(s, circuit.graph);
  for (aig_lit a : circuit.constraints) s.add(fixed_lit(a)), s.add(0);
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
    status = s.solve();
    if (status == 0) return "stopped";
    if (status == 10) return "a transition leaves the invariant";
  }
  return {};
}

}  // namespace sat
