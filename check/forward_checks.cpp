// Forward explicit checks: breadth-first exploration of the reachable states one state at a
// time, each expanded by one step whose cases (input conditions) are its transitions. The
// initial states are one cube (a latch that may start either way left open), and a case
// counts only where every invariant constraint holds.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "automaton/b_automaton.h"
#include "automaton/property_target.h"
#include "bdd/bdd_cube_walk.h"
#include "bdd/bdd_walks.h"
#include "check/check_kinds.h"
#include "check/flattened_equations.h"
#include "check/open_start.h"
#include "check/path_witness.h"
#include "check/progress_meter.h"
#include "check/run_bounds.h"
#include "expr/bddexpression.h"
#include "netlist/sequential_netlist.h"
#include "report/path_layout.h"
#include "report/result_report.h"

namespace {

// The paths of the exploration: for each queued state, the step into it, as the number of
// the step before it and the places of its input condition and outputs in a table of the
// distinct ones (transitions share few of them). A state costs these 12 bytes at any depth.
// A reported path is read back from these records: its lines are the texts of its
// (condition, outputs) pairs, each rendered once, and its run is made from its conditions.
class exploration_tree {
 public:
  using step_number = std::uint32_t;

  step_number root() { return add(none, bdd(), bdd()); }
  step_number add(step_number before, const bdd& input, const bdd& output) {
    records.push_back({before, place_of(input), place_of(output)});
    return static_cast<step_number>(records.size() - 1);
  }

  // The steps from the first transition to `last`, in order, into `out`.
  void transitions_to(step_number last, std::vector<step_number>& out) const {
    out.clear();
    for (step_number at = last; records[at].before != none; at = records[at].before)
      out.push_back(at);
    std::reverse(out.begin(), out.end());
  }
  const bdd& input_of(step_number s) const { return functions[records[s].input]; }

  // The line of step `s`'s transition.
  const std::string& line(bddpp_manager* m, step_number s) {
    const record& r = records[s];
    const std::uint64_t key = (static_cast<std::uint64_t>(r.input) << 32) | r.output;
    auto found = lines.find(key);
    if (found != lines.end()) return found->second;
    std::string text;
    append_transition_line(m, functions[r.input], functions[r.output], text);
    return lines.emplace(key, std::move(text)).first->second;
  }

  step_number place_of(const bdd& f) {
    auto found = places.emplace(Bdd_function_key(f), static_cast<step_number>(functions.size()));
    if (found.second) functions.push_back(f);
    return found.first->second;
  }

 private:
  static constexpr step_number none = ~step_number{0};
  struct record {
    step_number before;
    step_number input;
    step_number output;
  };

  std::vector<record> records;
  std::vector<bdd> functions;  // the distinct conditions and outputs, by place
  std::unordered_map<std::uintptr_t, step_number> places;  // by Bdd_function_key
  std::unordered_map<std::uint64_t, std::string> lines;  // by (condition, outputs) places
};

// The states reached so far. While every state is a whole valuation of at most 31 latches,
// each is kept as a 32-bit word in a hash set (a bit table with few latches), tested and
// added without making BDD nodes;
// the first state that is not (a cube leaving a latch open) turns the set into the BDD of
// every state reached, kept from then on. Either way a state is in the set exactly when its
// cube lies inside the union of the states added.
class reached_states {
 public:
  reached_states(bddpp_manager* m, long latches)
      : m_(m), latches_(latches), set_(m->Bdd_zero()), as_bdd_(latches > 31) {
    if (latches <= max_bitmap_latches) bits_.assign((std::size_t{1} << latches) / 64 + 1, 0);
  }

  // True while the states are kept as words: a whole valuation can then be asked about
  // as its word.
  bool as_words() const { return !as_bdd_; }
  bool contains_word(std::uint32_t word) {
    key_ = word;
    return has(key_);
  }
  bool contains(const bdd& state) {
    if (!as_bdd_ && !valuation_of(state, key_)) to_bdd();
    if (as_bdd_) return Bdd_cube_imply(*m_, state, set_) != 0;
    return has(key_);
  }
  // Adds the state last asked about by contains() or contains_word().
  void add(const bdd& state) {
    if (as_bdd_) {
      set_ = m_->Bdd_or(set_, state);
      return;
    }
    add_word();
  }
  void add_word() {
    if (!bits_.empty()) {
      bits_[key_ / 64] |= std::uint64_t{1} << (key_ % 64);
      return;
    }
    if (2 * (size_ + 1) > slots_.size()) grow();
    *find_slot(key_) = key_;
    ++size_;
  }

 private:
  static constexpr std::uint32_t empty = ~std::uint32_t{0};  // no valuation of 31 latches
  // Up to this many latches the words are bits of a table of every valuation (64 KB at
  // most): a lookup touches one word where the hash set of a large exploration misses the
  // cache, and the table is smaller than that hash set once a few thousand states are in.
  static constexpr long max_bitmap_latches = 19;

  bool has(std::uint32_t key) const {
    if (!bits_.empty()) return (bits_[key / 64] >> (key % 64) & 1) != 0;
    return find(key) != nullptr;
  }

  // The bits of a cube that fixes every latch; false for any other function.
  bool valuation_of(const bdd& state, std::uint32_t& key) const {
    key = 0;
    long fixed = 0;
    const bool cube = Bdd_walk_cube(*m_, state, [&](long i, int value) {
      if (i >= latches_) return false;
      ++fixed;
      if (value != 0) key |= std::uint32_t{1} << i;
      return true;
    });
    return cube && fixed == latches_;
  }

  // The slot holding `key`, or the empty slot where it goes.
  std::size_t slot_of(std::uint32_t key) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = (key * 0x9e3779b97f4a7c15ULL) >> 20 & mask;; k = (k + 1) & mask)
      if (slots_[k] == key || slots_[k] == empty) return k;
  }
  std::uint32_t* find_slot(std::uint32_t key) { return &slots_[slot_of(key)]; }
  const std::uint32_t* find(std::uint32_t key) const {
    if (slots_.empty()) return nullptr;
    const std::uint32_t* slot = &slots_[slot_of(key)];
    return *slot == key ? slot : nullptr;
  }
  void grow() {
    std::vector<std::uint32_t> old(std::max<std::size_t>(1024, 2 * slots_.size()), empty);
    old.swap(slots_);
    for (std::uint32_t key : old)
      if (key != empty) *find_slot(key) = key;
  }
  void to_bdd() {
    as_bdd_ = true;
    std::vector<std::pair<long, int>> literals;
    auto add_key = [&](std::uint32_t key) {
      literals.clear();
      for (long i = 0; i < latches_; ++i) literals.emplace_back(i, static_cast<int>(key >> i & 1));
      set_ = m_->Bdd_or(set_, Bdd_cube_of_literals(*m_, literals));
    };
    for (std::uint32_t key : slots_)
      if (key != empty) add_key(key);
    for (std::size_t w = 0; w < bits_.size(); ++w)
      for (std::uint64_t b = bits_[w]; b != 0; b &= b - 1)
        add_key(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(__builtin_ctzll(b))));
    std::vector<std::uint32_t>().swap(slots_);
    std::vector<std::uint64_t>().swap(bits_);
    size_ = 0;
  }

  bddpp_manager* m_;
  long latches_;
  bdd set_;
  bool as_bdd_;
  std::vector<std::uint64_t> bits_;   // by valuation, when there are few latches
  std::vector<std::uint32_t> slots_;  // open addressing, linear probing, otherwise
  std::size_t size_ = 0;
  std::uint32_t key_ = 0;  // of the state last asked about
};

// The states waiting to be explored, in order, each with the step that reached it. A whole
// valuation of at most 31 latches waits as its 32-bit word (8 bytes with its step, no BDD
// nodes); any other state as its cube, in a second queue that keeps the same order.
class state_queue {
 public:
  using step_number = exploration_tree::step_number;
  static constexpr std::uint32_t as_cube = ~std::uint32_t{0};  // no word of 31 latches

  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  void push_word(step_number step, std::uint32_t word) { entries_.push_back({step, word}); }
  void push_cube(step_number step, const bdd& state) {
    entries_.push_back({step, as_cube});
    cubes_.push_back(state);
  }
  // Takes the first state: its step, and its word or (word == as_cube) its cube.
  void pop(step_number& step, std::uint32_t& word, bdd& cube) {
    step = entries_.front().step;
    word = entries_.front().word;
    entries_.pop_front();
    if (word != as_cube) return;
    cube = std::move(cubes_.front());
    cubes_.pop_front();
  }

 private:
  struct entry {
    step_number step;
    std::uint32_t word;
  };
  std::deque<entry> entries_;
  std::deque<bdd> cubes_;
};

// The literals of the latches of a word, in index order.
void word_literals(std::uint32_t word, long latches, std::vector<std::pair<long, int>>& out) {
  out.clear();
  for (long i = 0; i < latches; ++i) out.emplace_back(i, static_cast<int>(word >> i & 1));
}

// Value the literals give the output variable `var`: 1, 0, or -1 when they have no literal of
// it. The state's literals are pairs, a case's own are step literals.
int output_value(const std::pair<long, int>* begin, const std::pair<long, int>* end, long var) {
  const auto* at = std::lower_bound(begin, end, std::make_pair(var, 0));
  return at != end && at->first == var ? (at->second != 0 ? 1 : 0) : -1;
}
int output_value(const step_literal* begin, const step_literal* end, long var) {
  const auto* at = std::lower_bound(begin, end, step_literal(var, 0));
  return at != end && at->var() == var ? at->value() : -1;
}

}  // namespace

check_result forward_check(const forward_property& property, const std::string& rst_path,
                           b_automaton* automaton, int output_index, const check_params& params) {
  check_result stats;
  long states = 0;  // reachable states put in the queue
  bddpp_manager* m = automaton->manager_associe();
  automaton->wood_associee()->compute_dates();
  const long latches = automaton->nb_state_vars();
  reached_states reached(m, latches);
  b_autom_literal_cases cases;

  const std::string name = automaton->nom_output(output_index);
  result_report report(rst_path, name, property.text, params.control.report_limit);
  exploration_clock clock;
  progress_meter progress(params);
  run_bounds bounds(params, m);
  bounds.watch(report);

  const bdd output_var = m->Bdd_var_by_name(name);
  const long output_index_var = m->Bdd_if_index(output_var);
  exploration_tree tree;
  // The path to the state being expanded and the text of its lines, made at its first
  // case: the cases found in one state share them.
  std::vector<exploration_tree::step_number> path;
  std::string path_text;
  std::string case_line;
  bool path_known = false;
  std::vector<std::pair<long, int>> literals;       // scratch: a state's or a case's
  state_queue queue;
  queue.push_cube(tree.root(), automaton->bdd_etat_init());
  // A transition that breaks a constraint is not taken: each case keeps the part of its
  // condition where every constraint holds in the state expanded, and is dropped when none.
  bdd counted;  // over the latches, inputs and free signals; unbound without constraints
  if (!automaton->constraints.empty()) {
    const automaton_netlist netlist(*automaton);
    counted = flattened_equations(*netlist).counted();
  }
  bdd counted_here, kept;
  const bool open_start = has_open_start(*automaton);

  stats.verdict = is_always(property.kind) ? verdict_kind::holds : verdict_kind::fails;
  exploration_tree::step_number step = 0;
  std::uint32_t word = 0;
  bdd state;
  while (!queue.empty() && !bounds.stop()) {
    queue.pop(step, word, state);
    path_known = false;
    if (word != state_queue::as_cube) word_literals(word, latches, literals);
    if (!bounds.interruptible([&] {
          if (word != state_queue::as_cube)
            automaton->evaluation_etats_suivants(literals, cases);
          else
            automaton->evaluation_etats_suivants(state, cases);
        }))
      break;
    if (counted.is_bound())
      counted_here = m->Bdd_cube_reduce(
          counted, word != state_queue::as_cube ? Bdd_cube_of_literals(*m, literals) : state);
    // What the state decides for every case: its next-state bits and its outputs.
    const std::vector<std::pair<long, int>>& base = cases.base;
    const auto base_outputs =
        std::lower_bound(base.begin(), base.end(), std::make_pair(latches, 0));
    const long base_fixed = base_outputs - base.begin();
    std::uint32_t base_word = 0;
    if (reached.as_words())
      for (auto l = base.begin(); l != base_outputs; ++l)
        base_word |= static_cast<std::uint32_t>(l->second != 0) << l->first;
    const int base_value =
        output_value(base.data() + base_fixed, base.data() + base.size(), output_index_var);
    // The cube of a case's literals from `from` on (0: its next state, 1: its outputs).
    auto case_cube = [&](std::size_t k, int from) {
      literals.clear();
      const auto base_split = base.data() + base_fixed;
      if (from == 0)
        literals.insert(literals.end(), base.data(), base_split);
      else
        literals.insert(literals.end(), base_split, base.data() + base.size());
      const step_literal* b = cases.begin_of(k);
      const step_literal* e = cases.end_of(k);
      const step_literal* split = std::lower_bound(b, e, step_literal(latches, 0));
      const step_literal* first = from == 0 ? b : split;
      const step_literal* last = from == 0 ? split : e;
      for (const step_literal* l = first; l != last; ++l) literals.push_back(l->as_pair());
      return Bdd_cube_of_literals(*m, literals);
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const step_literal* begin = cases.begin_of(k);
      const step_literal* end = cases.end_of(k);
      // Next-state literals (on the latches) come before the outputs'.
      const step_literal* outputs_begin = std::lower_bound(begin, end, step_literal(latches, 0));
      const bdd* condition = &cases.cond[k];
      if (counted.is_bound()) {
        kept = m->Bdd_and(*condition, counted_here);
        if (m->Bdd_is_zero_tautologic(kept)) continue;
        condition = &kept;
      }
      if (open_start && step == 0) {  // from the initial states: say where each latch starts
        kept = pin_open_starts(*automaton, *condition);
        condition = &kept;
      }
      const bdd& cond = *condition;
      int value = base_value >= 0 ? base_value : output_value(outputs_begin, end, output_index_var);
      if (shows_target(property.kind, static_cast<std::int8_t>(value))) {
        ++stats.cases;
        if (!path_known) {
          tree.transitions_to(step, path);
          path_text.clear();
          for (exploration_tree::step_number t : path) path_text.append(tree.line(m, t)) += '\n';
          path_known = true;
        }
        // The last line of a case leads to no queued state, so no later path repeats it:
        // rendered for this block only, its condition and outputs kept nowhere.
        case_line.clear();
        append_transition_line(m, cond, case_cube(k, 1), case_line);
        report.case_block(stats.cases, path_text, case_line);
        if (stats.cases == 1) {
          stats.witness =
              path_witness(*automaton, path.size() + 1, [&](std::size_t t) -> const bdd& {
                return t < path.size() ? tree.input_of(path[t]) : cond;
              });
        }
        stats.verdict = is_always(property.kind) ? verdict_kind::fails : verdict_kind::holds;
        if (bounds.stop_after_case(stats.cases)) break;
        continue;
      }
      if (base_fixed + (outputs_begin - begin) == latches && reached.as_words()) {
        std::uint32_t next = base_word;
        for (const step_literal* l = begin; l != outputs_begin; ++l)
          next |= static_cast<std::uint32_t>(l->value()) << l->var();
        if (reached.contains_word(next)) continue;
        reached.add_word();
        queue.push_word(tree.add(step, cond, case_cube(k, 1)), next);
      } else {
        bdd next = case_cube(k, 0);
        if (reached.contains(next)) continue;
        reached.add(next);
        queue.push_cube(tree.add(step, cond, case_cube(k, 1)), next);
      }
      ++states;
    }
    progress.tick(states, static_cast<long>(queue.size()), stats.cases);
  }

  stats.seconds = clock.seconds();
  bounds.close(stats, stats.cases > 0);
  stats.states = std::to_string(states);
  close_path_layout(report, stats, clock.whole_seconds(), !is_always(property.kind), true);
  stats.report_written = report.finish();
  stats.report_error = report.error();
  return stats;
}
