/*
 * Turns BLIF text into a circuit, enumerates that circuit's states by brute force, and replays
 * reported paths against the result. parse_blif fills a circuit; the machine constructor copies
 * it, settles the free signals and initial states, and explores before it returns, so every query
 * works on a finished machine. A state is a 32-bit word in which bit k holds latch k.
 * transitions_from is the common base: exploration, path counting and replay all call it, and it
 * recomputes its answer on each call. read_paths produces the paths that replay then follows.
 */
#include "reference_model.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace reference {

namespace {

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Joins "\"-continued lines and drops comments.
std::vector<std::string> logical_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string pending;
  for (std::string line; std::getline(in, line);) {
    // The comment goes first, so a backslash inside it continues nothing. The carriage return goes
    // before the backslash test, because in a CRLF file it would otherwise be the last character.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    if (!line.empty() && line.back() == '\\') {
      pending += line.substr(0, line.size() - 1) + " ";
      continue;
    }
    lines.push_back(pending + line);
    pending.clear();
  }
  if (!pending.empty()) lines.push_back(pending);
  return lines;
}

bool is_row_word(const std::string& w) {
  return w.find_first_not_of("01-") == std::string::npos;
}

}  // namespace

bool parse_blif(const std::string& text, circuit& out, std::string& error) {
  out = circuit{};
  table* open_table = nullptr;
  bool ended = false;
  for (const std::string& line : logical_lines(text)) {
    std::vector<std::string> w = words_of(line);
    if (w.empty()) continue;
    if (ended) {
      error = "text after .end";
      return false;
    }
    const std::string& key = w[0];
    if (key[0] != '.') {
      if (open_table == nullptr) {
        error = "cover row outside a table: " + line;
        return false;
      }
      // Joining the words gives one character per name of the table: "10 1" under ".names s a z"
      // becomes "101", and a constant's "1" stands for the defined signal alone.
      std::string row;
      for (const std::string& part : w) row += part;
      if (!is_row_word(row) || row.size() != open_table->names.size()) {
        error = "bad cover row: " + line;
        return false;
      }
      open_table->rows.push_back(row);
      continue;
    }
    // Any keyword closes the table. This also keeps the pointer from outliving a push_back that
    // moves the tables; .names sets it anew afterwards.
    open_table = nullptr;
    std::vector<std::string> args(w.begin() + 1, w.end());
    if (key == ".model") {
    } else if (key == ".inputs") {
      out.inputs.insert(out.inputs.end(), args.begin(), args.end());
    } else if (key == ".outputs") {
      out.outputs.insert(out.outputs.end(), args.begin(), args.end());
    } else if (key == ".latch") {
      if (args.size() != 3 || (args[2] != "0" && args[2] != "1" && args[2] != "2")) {
        error = "bad latch line: " + line;
        return false;
      }
      out.latches.push_back({args[0], args[1], args[2] == "1" ? 1 : args[2] == "2" ? any_init : 0});
    } else if (key == ".names") {
      if (args.empty()) {
        error = "empty .names line";
        return false;
      }
      out.tables.push_back({args, {}});
      open_table = &out.tables.back();
    } else if (key == ".end") {
      ended = true;
    } else {
      error = "unknown keyword " + key;
      return false;
    }
  }
  std::sort(out.inputs.begin(), out.inputs.end());
  std::sort(out.outputs.begin(), out.outputs.end());
  return true;
}

// ---------------------------------------------------------------- machine

machine::machine(const circuit& circ) : c(circ) {
  // The pointers refer to the machine's own copy in c, not to the argument, so they stay good
  // after the caller's circuit is gone.
  for (const table& t : c.tables) definition[t.names.back()] = &t;
  std::set<std::string> bound(c.inputs.begin(), c.inputs.end());
  for (const latch& l : c.latches) bound.insert(l.state);
  std::set<std::string> free_set;
  for (const table& t : c.tables)
    for (size_t i = 0; i + 1 < t.names.size(); ++i)
      if (!bound.count(t.names[i]) && !definition.count(t.names[i])) free_set.insert(t.names[i]);
  for (const latch& l : c.latches)
    if (!bound.count(l.next) && !definition.count(l.next)) free_set.insert(l.next);
  free_vars = c.inputs;
  free_vars.insert(free_vars.end(), free_set.begin(), free_set.end());
  initials.push_back(0);
  for (size_t k = 0; k < c.latches.size(); ++k) {
    // The size is fixed before the loop, so states appended for latch k are not visited again for
    // it. Starting values 1, either, either give {1}, then {1, 3}, then {1, 3, 5, 7}; the front
    // keeps every either-way latch at 0.
    const std::size_t known = initials.size();
    for (std::size_t i = 0; i < known; ++i) {
      if (c.latches[k].init == any_init)
        initials.push_back(initials[i] | 1u << k);
      else if (c.latches[k].init == 1)
        initials[i] |= 1u << k;
    }
  }
  // Must come last: exploring needs the definitions, the free variables and the initial states.
  explore();
}

int machine::eval_signal(const std::string& name, std::map<std::string, int>& values) const {
  if (auto found = values.find(name); found != values.end()) return found->second;
  auto def = definition.find(name);
  if (def == definition.end()) return no_value;
  const table& t = *def->second;
  values[name] = no_value;  // guards against loops, which the loader rejects anyway
  // Rows that all end in '0' list where the signal is 0, so the match is inverted below: with the
  // single row "11 0", a = b = 1 gives 0 and anything else 1. An empty table counts as an ON-set
  // without rows and gives 0.
  bool off_set = !t.rows.empty();
  for (const std::string& row : t.rows) off_set = off_set && row.back() == '0';
  bool any = false;
  for (const std::string& row : t.rows) {
    bool match = true;
    for (size_t i = 0; i + 1 < t.names.size() && match; ++i) {
      if (row[i] == '-') continue;
      // A fanin without a value is -1, which equals neither literal, so only a '-' entry lets the
      // row match.
      match = eval_signal(t.names[i], values) == (row[i] == '1' ? 1 : 0);
    }
    any = any || match;
  }
  int v = (any != off_set) ? 1 : 0;
  values[name] = v;
  return v;
}

// Tries all 2^n valuations of the n free variables. Latches and free variables are put into the
// map before any table is evaluated, because eval_signal takes what it finds there as given. The
// result is empty when the constraints rule out every valuation.
std::vector<transition> machine::transitions_from(std::uint32_t state) const {
  std::vector<transition> result;
  const size_t nfree = free_vars.size();
  for (std::uint64_t bits = 0; bits < (std::uint64_t{1} << nfree); ++bits) {
    transition t;
    for (size_t k = 0; k < c.latches.size(); ++k) t.values[c.latches[k].state] = (state >> k) & 1u;
    for (size_t i = 0; i < nfree; ++i) t.values[free_vars[i]] = static_cast<int>((bits >> i) & 1u);
    for (const table& tab : c.tables) eval_signal(tab.names.back(), t.values);
    bool counted = true;
    for (const std::string& name : c.constraints) counted = counted && eval_signal(name, t.values) == 1;
    if (!counted) continue;
    std::uint32_t next = 0;
    for (size_t k = 0; k < c.latches.size(); ++k)
      if (eval_signal(c.latches[k].next, t.values) == 1) next |= 1u << k;
    t.next_states.push_back(next);
    result.push_back(std::move(t));
  }
  return result;
}

int machine::output_value(const transition& t, const std::string& output) const {
  // An output that reads an input or a latch directly does have an entry in the values, but
  // without a table of its own it still counts as having no value.
  if (!definition.count(output)) return no_value;
  auto found = t.values.find(output);
  return found == t.values.end() ? no_value : found->second;
}

void machine::explore() {
  std::vector<std::uint32_t> todo = initials;
  // States enter this set when they are queued, not when they are expanded; insert reports a
  // newcomer once, so each state is expanded once and the loop ends.
  reachable_states.insert(initials.begin(), initials.end());
  while (!todo.empty()) {
    std::uint32_t s = todo.back();
    todo.pop_back();
    for (const transition& t : transitions_from(s)) {
      for (const std::string& o : c.outputs) {
        int v = output_value(t, o);
        output_summary& sum = summaries[o];
        (v == 1 ? sum.seen_one : v == 0 ? sum.seen_zero : sum.seen_no_value) = true;
      }
      for (std::uint32_t n : t.next_states)
        if (reachable_states.insert(n).second) todo.push_back(n);
    }
  }
}

// An output never summarised, as when no transition exists, gets the default, for which
// always_true and always_false both hold.
output_summary machine::summary(const std::string& output) const {
  auto found = summaries.find(output);
  return found == summaries.end() ? output_summary{} : found->second;
}

// Walks depth first and counts each step to a state not yet on the current path. Parallel
// transitions stay as duplicate edges and count separately. With edges 0 to {0, 1} and 1 to {0,
// 1}, starting at 0, only the step from 0 to 1 counts, giving 1.
long machine::simple_path_bound(long cap) const {
  std::map<std::uint32_t, std::vector<std::uint32_t>> edges;
  for (std::uint32_t s : reachable_states)
    for (const transition& t : transitions_from(s))
      for (std::uint32_t n : t.next_states) edges[s].push_back(n);
  long count = 0;
  std::set<std::uint32_t> on_path;
  std::function<void(std::uint32_t)> walk = [&](std::uint32_t s) {
    on_path.insert(s);
    for (std::uint32_t n : edges[s]) {
      if (count >= cap) break;
      if (on_path.count(n)) continue;
      ++count;
      walk(n);
    }
    // Leaving the state frees it for other paths; only repeats within one path are barred.
    on_path.erase(s);
  };
  for (std::size_t i = 0; i < initials.size() && count < cap; ++i) {
    if (i > 0) ++count;  // a further initial state starts paths of its own
    walk(initials[i]);
  }
  return count;
}

// ---------------------------------------------------------------- paths

namespace {

std::vector<std::string> split(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(sep, start)) != std::string::npos; start = at + sep.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

// "1" is the empty product; "0" the empty sum.
sum_of_products parse_sop(const std::string& text) {
  // "a and not b or c" becomes {{a=1, b=0}, {c=1}}. No products at all never hold, while a single
  // empty product always does.
  sum_of_products sop;
  if (text == "0") return sop;
  for (const std::string& p : split(text, " or ")) {
    product prod;
    if (p != "1") {
      for (const std::string& lit : split(p, " and ")) {
        if (lit.rfind("not ", 0) == 0)
          prod.emplace_back(lit.substr(4), 0);
        else
          prod.emplace_back(lit, 1);
      }
    }
    sop.push_back(prod);
  }
  return sop;
}

bool holds(const product& p, const std::map<std::string, int>& values) {
  for (const auto& [name, v] : p) {
    auto found = values.find(name);
    if (found == values.end() || found->second != v) return false;
  }
  return true;
}

bool holds(const sum_of_products& s, const std::map<std::string, int>& values) {
  for (const product& p : s)
    if (holds(p, values)) return true;
  return false;
}

}  // namespace

std::vector<path> read_paths(const std::string& report) {
  std::vector<path> paths;
  std::istringstream in(report);
  path* current = nullptr;
  const std::string arrow = "  ---> ";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("PATH: ", 0) == 0) {
      paths.emplace_back();
      current = &paths.back();
    } else if (current != nullptr && line.rfind("- ", 0) == 0) {
      size_t at = line.find(arrow);
      size_t end = line.rfind(" ::");
      // With nothing shown, as in "- not a  --->  ::", the end mark starts exactly where the arrow
      // stops; that is accepted and leaves the outputs empty.
      if (at == std::string::npos || end == std::string::npos || end < at + arrow.size()) continue;
      path_step step;
      step.condition = parse_sop(line.substr(2, at - 2));
      std::string outs = line.substr(at + arrow.size(), end - at - arrow.size());
      if (!outs.empty()) {
        sum_of_products o = parse_sop(outs);
        if (!o.empty()) step.outputs = o.front();
      }
      current->push_back(step);
    } else {
      current = nullptr;
    }
  }
  return paths;
}

// Follows a set of states rather than one, since a condition may leave inputs open and so cover
// several transitions. Each covered transition is checked, and their next states form the set for
// the following step. A state where the condition matches nothing just drops out; the step fails
// only if that happens for all of them.
std::string replay(const machine& m, const path& p, bool forward, const std::string& output,
                   const std::set<int>& accepted) {
  std::set<std::uint32_t> states(m.initial_states().begin(), m.initial_states().end());
  for (size_t k = 0; k < p.size(); ++k) {
    const path_step& step = p[k];
    std::set<std::uint32_t> next;
    bool applied = false;
    for (std::uint32_t s : states) {
      for (const transition& t : m.transitions_from(s)) {
        if (!holds(step.condition, t.values)) continue;
        applied = true;
        std::ostringstream where;
        where << "step " << k + 1 << " from state " << s << ": ";
        if (forward) {
          for (const auto& [name, v] : step.outputs)
            if (m.output_value(t, name) != v) return where.str() + "output " + name + " differs";
        } else {
          // Here silence is a claim too: an output left out must not be 1, whereas a forward path
          // says nothing about outputs it omits.
          for (const std::string& o : m.outputs()) {
            bool shown = std::find(step.outputs.begin(), step.outputs.end(),
                                   std::make_pair(o, 1)) != step.outputs.end();
            if (shown != (m.output_value(t, o) == 1))
              return where.str() + "output " + o + " shown wrongly";
          }
        }
        if (k + 1 == p.size() && !accepted.count(m.output_value(t, output)))
          return where.str() + "the output looked at has another value";
        next.insert(t.next_states.begin(), t.next_states.end());
      }
    }
    if (!applied) return "step " + std::to_string(k + 1) + " applies to no state reached";
    states = next;
  }
  return p.empty() ? "empty path" : "";
}

}  // namespace reference
