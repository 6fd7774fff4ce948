#include "automaton/remembered_split.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bdd/bdd_cube_walk.h"

namespace {

// Equations reading more variables than this are simplified afresh for every state (the
// values of their support no longer fit one key).
constexpr std::size_t max_key_variables = 40;

// The right-hand side of the equation at dependency place p simplified under `values`:
// its cofactor by the values its support takes, remembered under those values. Sets `value`
// to 0 or 1 when that is a constant, literal_free otherwise.
void simplify(bddpp_manager* m, symbolic_step_memo& memo, std::size_t p,
              const std::vector<signed char>& values, bdd& exp, int& value) {
  const symbolic_step_memo::equation& q = memo.by_dependency[p];
  value = Bdd_follow_values(*m, q.source, values.data());
  if (value != literal_free) {
    exp = bdd();
    return;
  }
  const bool keyed = q.support.size() <= max_key_variables;
  std::uint64_t key = 0;
  if (keyed)
    for (long v : q.support) key = key * 3 + static_cast<std::uint64_t>(values[v]);
  const bdd* found = keyed ? memo.cofactors.find(p, key) : nullptr;
  if (found != nullptr) {
    exp = *found;
  } else {
    memo.literals.clear();
    for (long v : q.support)
      if (values[v] != literal_free) memo.literals.emplace_back(v, values[v]);
    exp = memo.literals.empty()
              ? q.source
              : m->Bdd_cube_reduce(q.source, Bdd_cube_of_literals(*m, memo.literals));
    if (keyed) memo.cofactors.insert(p, key, exp);
  }
  if (m->Bdd_is_tautology(exp)) {
    value = m->Bdd_is_one_tautologic(exp) ? 1 : 0;
    exp = bdd();
  }
}

// The values a state's literals give its variables, written into `values` (literal_free
// elsewhere); false when a literal fixes a variable that an equation defines.
bool write_literals(const literal_list& state, const std::vector<signed char>& defined,
                    std::vector<signed char>& values) {
  for (const auto& literal : state) {
    const std::size_t i = static_cast<std::size_t>(literal.first);
    if (i >= values.size() || defined[i] != 0) return false;
    values[i] = literal.second != 0 ? 1 : 0;
  }
  return true;
}

// Takes the values of the state's own variables, written into memo.state_scratch, into
// memo.values, and simplifies the equations under them (memo.reduced, and their values in
// memo.values). Consecutive states of an exploration share most of their values, so only
// the equations that read a variable whose value changed since the previous step are
// simplified again, then those that read an equation whose result changed: a state costs
// what changed rather than the size of the circuit.
void evaluate_under_state(bddpp_manager* m, symbolic_step_memo& memo) {
  std::vector<signed char>& fresh = memo.state_scratch;
  auto touch_readers = [&](std::size_t v) {
    for (std::size_t r : memo.readers_of[v]) memo.dirty[r] = 1;
  };
  if (!memo.values_valid) {
    memo.values = fresh;
    std::fill(memo.dirty.begin(), memo.dirty.end(), 1);
  } else {
    // Compared eight values at a time: most of them are the same from one state to the next.
    const std::size_t size = fresh.size();
    for (std::size_t w = 0; w < size; w += 8) {
      const std::size_t end = std::min(size, w + 8);
      if (end - w == 8 && std::memcmp(&fresh[w], &memo.state_values[w], 8) == 0) continue;
      for (std::size_t v = w; v < end; ++v) {
        if (fresh[v] == memo.state_values[v]) continue;
        memo.values[v] = fresh[v];
        touch_readers(v);
      }
    }
  }
  memo.state_values.swap(fresh);
  memo.values_valid = true;
  for (std::size_t p = 0; p < memo.by_dependency.size(); ++p) {
    if (memo.dirty[p] == 0) continue;
    memo.dirty[p] = 0;
    const std::size_t index = static_cast<std::size_t>(memo.by_dependency[p].index);
    const signed char before = memo.values[index];
    const bdd reduced_before = memo.reduced[p];  // held: its node is not reused meanwhile
    int value;
    simplify(m, memo, p, memo.values, memo.reduced[p], value);
    memo.values[index] = static_cast<signed char>(value);
    if (value != before || memo.reduced[p] != reduced_before) touch_readers(index);
  }
}

}  // namespace

bool write_state(bddpp_manager& m, symbolic_step_memo& memo, const bdd* cube,
                 const literal_list* literals) {
  std::vector<signed char>& values = memo.state_scratch;
  values.assign(static_cast<std::size_t>(memo.variables), literal_free);
  return cube != nullptr ? write_cube(m, *cube, memo.defined, values, [](std::size_t) {})
                         : write_literals(*literals, memo.defined, values);
}

void take_state(b_automaton& a, symbolic_step_memo& memo) {
  evaluate_under_state(a.manager_associe(), memo);
  // What the state decides, in increasing variable order: next states, then outputs.
  literal_list& base = memo.base;
  base.clear();
  const circuit_layout layout = a.layout();
  for (long k = 0; k < layout.latches(); ++k) {
    const std::size_t next = static_cast<std::size_t>(layout.next_var(k));
    const signed char v = memo.values[next];
    if (v != literal_free && memo.defined[next] != 0) base.emplace_back(k, v);
  }
  for (long k = 0; k < layout.outputs(); ++k) {
    const long i = layout.output_var(k);
    const signed char v = memo.values[static_cast<std::size_t>(i)];
    if (v != literal_free && memo.defined[static_cast<std::size_t>(i)] != 0)
      base.emplace_back(i, v);
  }
}

// The split of the equations the state left open (memo.reduced, under memo.values), each
// case simplified from the sources under the state and its condition: the same cases as
// symbolic_split. A case adds literals on variables its parent left free, so what the parent
// decided stays decided with the same value: a case starts from its parent's values and
// simplifies only the equations still open there. False when a condition fixes a variable
// that an equation defines, which only symbolic_split follows. An equation none of whose
// variables the case changed keeps its parent's form, open: only those that read a variable
// of the added cube, or an equation the case decided, are simplified again.
bool remembered_split(b_automaton& a, symbolic_step_memo& memo, std::vector<split_case>& cases) {
  bddpp_manager* m = a.manager_associe();
  // The states of the split live in the memo's arena, the cases waiting in its queue; both
  // keep their storage from one step to the next, so a split allocates nothing in the
  // usual case. The cases are rewritten in place for the same reason. A state whose cases
  // have all left the queue is free for another, and the queue drops the cases it is done
  // with: a split with hundreds of thousands of cases holds only the states and cases still
  // waiting, not all it ever made.
  std::vector<symbolic_step_memo::split_state>& states = memo.split_states;
  std::vector<symbolic_step_memo::split_pending>& queue = memo.split_queue;
  std::vector<std::size_t>& free_states = memo.free_split_states;
  std::size_t states_used = 0, cases_made = 0;
  free_states.clear();
  auto new_state = [&]() -> std::size_t {
    if (!free_states.empty()) {
      const std::size_t reused = free_states.back();
      free_states.pop_back();
      return reused;
    }
    if (states_used == states.size()) states.emplace_back();
    return states_used++;
  };
  {
    symbolic_step_memo::split_state& root = states[new_state()];
    root.waiting = 1;
    root.values = memo.values;
    root.open.clear();
    root.decided.clear();
    for (std::size_t p = 0; p < memo.reduced.size(); ++p)
      if (memo.reduced[p].is_bound()) root.open.push_back(p);
  }
  bdd one = m->Bdd_one();
  queue.clear();
  queue.push_back({0, one, one});
  std::vector<signed char>& values = memo.case_values;
  step_literals& decided = memo.case_decided;
  std::vector<std::size_t>& open = memo.case_open;
  // changed[p] == stamp: equation p reads a variable that the current case changed.
  std::vector<std::uint32_t>& changed = memo.case_changed;
  auto touch_readers = [&](std::size_t v) {
    for (std::size_t r : memo.readers_of[v]) changed[r] = memo.case_stamp;
  };
  for (std::size_t head = 0; head < queue.size(); ++head) {
    if (head >= 4096 && 2 * head >= queue.size()) {
      queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
    const std::size_t parent = queue[head].parent;
    const bdd added = std::move(queue[head].added);
    const bdd cond = std::move(queue[head].cond);
    if (++memo.case_stamp == 0) {
      std::fill(changed.begin(), changed.end(), 0);
      memo.case_stamp = 1;
    }
    values = states[parent].values;
    if (!write_cube(*m, added, memo.defined, values, touch_readers)) {
      queue.clear();
      return false;
    }
    decided = states[parent].decided;
    open.clear();
    long first_rank = -1;
    std::size_t first = 0;
    bool first_changed = false;
    for (std::size_t p : states[parent].open) {
      const symbolic_step_memo::equation& q = memo.by_dependency[p];
      const bool is_changed = changed[p] == memo.case_stamp;
      if (is_changed) {
        int value;
        simplify(m, memo, p, values, memo.case_reduced[p], value);
        if (value != literal_free) {
          values[q.index] = static_cast<signed char>(value);
          touch_readers(static_cast<std::size_t>(q.index));
          long var = literal_variable(a, q.index);
          if (var >= 0) decided.emplace_back(var, value);
          continue;
        }
      }
      open.push_back(p);
      if (q.rank < memo.ordered_count && (first_rank < 0 || q.rank < first_rank)) {
        first_rank = q.rank;
        first = p;
        first_changed = is_changed;
      }
    }
    if (first_rank < 0) {
      if (cases_made == cases.size()) cases.emplace_back();
      split_case& out = cases[cases_made++];
      out.cond = cond;
      out.decided.assign(decided.begin(), decided.end());
      out.undecided.clear();
      // With every equation decided, only the notes of variables without one are left.
      if (!open.empty() || memo.notes_without_equation) {
        for (const auto& note : memo.notes)
          if (note.second < 0 ||
              values[static_cast<std::size_t>(memo.by_dependency[note.second].index)] ==
                  literal_free)
            out.undecided.push_back(note.first);
      }
      if (--states[parent].waiting == 0) free_states.push_back(parent);
      continue;
    }
    if (!first_changed) {  // its form is its parent's: made again for the split
      int value;
      simplify(m, memo, first, values, memo.case_reduced[first], value);
    }
    bdd d = m->Bdd_one_implicant(memo.case_reduced[first]);
    const std::size_t below = new_state();
    states[below].values = values;
    states[below].open.assign(open.begin(), open.end());
    states[below].decided.assign(decided.begin(), decided.end());
    queue.push_back({below, d, m->Bdd_and(d, cond)});
    states[below].waiting = 1;
    bdd rest = m->Bdd_not(d);
    while (!m->Bdd_is_zero_tautologic(rest)) {
      bdd cube = m->Bdd_satisfy(rest);
      rest = m->Bdd_and(rest, m->Bdd_not(cube));
      queue.push_back({below, cube, m->Bdd_and(cube, cond)});
      ++states[below].waiting;
    }
    if (--states[parent].waiting == 0) free_states.push_back(parent);
  }
  queue.clear();
  cases.resize(cases_made);
  return true;
}

