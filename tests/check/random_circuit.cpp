/*
 * Generates small BLIF circuits from a seed. The names are drawn first, then the latches, perhaps
 * a counter or a sequence detector, and then the tables, each reading only signals that come
 * before it, so there is no combinational loop. The featured variant parses that text again and
 * picks latches with open initial values and signals to use as constraints. The choices come from
 * a single stream of draws, so adding, removing or reordering one changes the circuits of existing
 * seeds, and with them the recorded digests of the random corpus.
 */
#include "random_circuit.h"

#include <random>
#include "reference_model.h"
#include <sstream>
#include <vector>

namespace reference {

namespace {

// Sizes stay small enough for brute-force enumeration and for the exhaustive
// checks, whose work grows with the number of paths without repeated states.
constexpr unsigned max_inputs = 4;
// Limits the plain latches only. A counter adds up to 5 more, for 8 in all, and a detector up to
// 4.
constexpr unsigned max_latches = 3;
constexpr unsigned max_locals = 4;
constexpr unsigned max_outputs = 3;
// Counts the draws, before repeated names are dropped.
constexpr unsigned max_fanins = 3;
constexpr unsigned max_rows = 4;
constexpr unsigned min_counter_bits = 3;
constexpr unsigned max_counter_bits = 5;
constexpr unsigned min_register_bits = 2;
constexpr unsigned max_register_bits = 4;

class dice {
 public:
  explicit dice(std::uint32_t seed) : engine(seed) {}
  // Uniform in [0, n); modulo keeps the sequence the same on every library.
  unsigned below(unsigned n) { return n == 0 ? 0 : static_cast<unsigned>(engine() % n); }
  // Takes one draw whatever the answer: with 30, the results 0 to 29 give true and 30 to 99 give
  // false.
  bool chance(unsigned percent) { return below(100) < percent; }

 private:
  std::mt19937 engine;
};

// The output is the last name. A row holds one character per name, packed without a space, with
// the output value last.
struct table_text {
  std::vector<std::string> names;
  std::vector<std::string> rows;
};

void write_table(std::ostringstream& out, const table_text& t) {
  out << ".names";
  for (const std::string& n : t.names) out << ' ' << n;
  out << '\n';
  for (const std::string& row : t.rows) {
    // A table with no inputs is a constant, whose row is the output value alone. Otherwise the
    // last character is split off, so "101" is written "10 1".
    if (t.names.size() == 1) {
      out << row << '\n';
    } else {
      out << row.substr(0, row.size() - 1) << ' ' << row.back() << '\n';
    }
  }
}

// Sources are drawn with repetition and duplicates dropped, so a table may read fewer signals than
// it drew. With none it is a constant.
table_text random_table(dice& d, const std::vector<std::string>& sources, const std::string& name) {
  table_text t;
  unsigned fanins = sources.empty() ? 0 : d.below(max_fanins + 1);
  for (unsigned i = 0; i < fanins; ++i) {
    const std::string& s = sources[d.below(static_cast<unsigned>(sources.size()))];
    bool repeated = false;
    for (const std::string& n : t.names) repeated = repeated || n == s;
    if (!repeated) t.names.push_back(s);
  }
  t.names.push_back(name);
  // Drawn once for the whole table, so its rows all list ones or all list zeros.
  const char output = d.chance(30) ? '0' : '1';  // OFF-set or ON-set table
  unsigned rows = d.chance(8) ? 0 : 1 + d.below(max_rows);
  for (unsigned r = 0; r < rows; ++r) {
    std::string row;
    for (size_t i = 0; i + 1 < t.names.size(); ++i) {
      // 0 and 1 give '0', 2 and 3 give '1', 4 gives '-': 40, 40 and 20 percent.
      unsigned pick = d.below(5);
      row += pick < 2 ? '0' : pick < 4 ? '1' : '-';
    }
    t.rows.push_back(row + output);
  }
  return t;
}

// A k-bit counter that counts when `enable` is 1; `full` is 1 in its last state.
void add_counter(dice& d, const std::string& enable, std::vector<std::string>& latch_lines,
                 std::vector<table_text>& tables, std::vector<std::string>& states,
                 const std::string& full) {
  unsigned bits = min_counter_bits + d.below(max_counter_bits - min_counter_bits + 1);
  std::string carry = enable;
  // The row is all ones for the bits and the output, "1111" for three bits. The names are filled
  // in by the loop, in step with the bits.
  table_text all{{}, {std::string(bits, '1') + "1"}};
  for (unsigned i = 0; i < bits; ++i) {
    std::string s = "k" + std::to_string(i), n = "kn" + std::to_string(i);
    latch_lines.push_back(".latch " + n + " " + s + " 0");
    states.push_back(s);
    // The next value is s XOR carry, and the table after it makes the next carry s AND carry. With
    // s = 1 and carry = 1 the bit goes to 0 and the carry passes on. A three-bit counter thus
    // needs seven enabled steps from 0 to its full state.
    tables.push_back({{s, carry, n}, {"101", "011"}});
    std::string next_carry = "kc" + std::to_string(i);
    tables.push_back({{s, carry, next_carry}, {"111"}});
    // Only now, as both tables of this bit must read the incoming carry.
    carry = next_carry;
    all.names.push_back(s);
  }
  all.names.push_back(full);
  tables.push_back(all);
}

// A shift register of `data` whose signal `seen` is 1 when the register holds a
// random pattern: its witness needs different input values in different steps.
void add_sequence_detector(dice& d, const std::string& data, std::vector<std::string>& latch_lines,
                           std::vector<table_text>& tables, std::vector<std::string>& states,
                           const std::string& seen) {
  unsigned length = min_register_bits + d.below(max_register_bits - min_register_bits + 1);
  table_text match;
  std::string previous = data, pattern;
  for (unsigned i = 0; i < length; ++i) {
    std::string s = "r" + std::to_string(i), n = "rn" + std::to_string(i);
    latch_lines.push_back(".latch " + n + " " + s + " 0");
    states.push_back(s);
    // Copies the previous stage, so r0 holds the newest value and the last stage the oldest.
    tables.push_back({{previous, n}, {"11"}});
    previous = s;
    match.names.push_back(s);
    // Character i is the value wanted in stage i, so the pattern reads from newest to oldest:
    // "110" is matched after data was 0, then 1, then 1.
    pattern += d.chance(50) ? '1' : '0';
  }
  match.names.push_back(seen);
  match.rows.push_back(pattern + "1");
  tables.push_back(match);
}

}  // namespace

std::string random_blif(std::uint32_t seed) {
  dice d(seed);
  std::vector<std::string> inputs, outputs, locals, states, nexts;
  // The limit is drawn once, in the initialiser. In the condition it would be drawn again on each
  // pass.
  for (unsigned i = 0, n = d.below(max_inputs + 1); i < n; ++i)
    inputs.push_back(std::string(1, static_cast<char>('a' + i)));
  for (unsigned i = 0, n = 1 + d.below(max_outputs); i < n; ++i)
    outputs.push_back("z" + std::to_string(i));
  unsigned latches = d.below(max_latches + 1);
  for (unsigned i = 0; i < latches; ++i) {
    states.push_back("s" + std::to_string(i));
    nexts.push_back("n" + std::to_string(i));
  }
  for (unsigned i = 0, n = d.below(max_locals + 1); i < n; ++i)
    locals.push_back("t" + std::to_string(i));

  std::ostringstream out;
  std::vector<std::string> latch_lines;
  std::vector<table_text> tables;
  for (unsigned i = 0; i < latches; ++i)
    latch_lines.push_back(".latch " + nexts[i] + " " + states[i] + " " +
                          (d.chance(50) ? "1" : "0"));

  bool counter = !inputs.empty() && d.chance(15);
  // The signals that later random tables may read; it grows as tables are added. The states are
  // copied in before a counter or detector adds its own latches, so random tables see those only
  // through "full" or "seen".
  std::vector<std::string> sources = inputs;
  sources.insert(sources.end(), states.begin(), states.end());
  if (d.chance(15)) sources.push_back("f0");  // read but never defined: a free signal
  if (counter) {
    add_counter(d, inputs[0], latch_lines, tables, states, "full");
    sources.push_back("full");
  }
  // At most one of the two is built, and the 20 percent draw is taken only when there is no
  // counter and there is an input.
  bool detector = !counter && !inputs.empty() && d.chance(20);
  if (detector) {
    add_sequence_detector(d, inputs[d.below(static_cast<unsigned>(inputs.size()))], latch_lines,
                          tables, states, "seen");
    sources.push_back("seen");
  }
  // Tables in a dependency order: locals, outputs, then next-state signals.
  for (const std::string& t : locals) {
    tables.push_back(random_table(d, sources, t));
    sources.push_back(t);
  }
  // Asks for more than one output, so that at least one still gets a table.
  bool undefined_output = outputs.size() > 1 && d.chance(10);
  for (size_t i = 0; i < outputs.size(); ++i) {
    // Leaving here also keeps the undefined output out of sources, so no table reads it.
    if (undefined_output && i + 1 == outputs.size()) break;
    // The first output copies the counter's or detector's signal, so that its value depends on a
    // state that may lie several steps away.
    if ((counter || detector) && i == 0) {
      tables.push_back({{counter ? "full" : "seen", outputs[i]}, {"11"}});
    } else if (!inputs.empty() && d.chance(20)) {
      // Both rows make the output equal to the input: "11" lists where it is 1, "00" where it is
      // 0.
      tables.push_back({{inputs[d.below(static_cast<unsigned>(inputs.size()))], outputs[i]},
                        {d.chance(50) ? "11" : "00"}});
    } else {
      tables.push_back(random_table(d, sources, outputs[i]));
    }
    sources.push_back(outputs[i]);
  }
  // These come last and may read any signal in sources; the latches break the loop back to the
  // states.
  for (const std::string& n : nexts) tables.push_back(random_table(d, sources, n));

  out << ".model random" << seed << '\n';
  if (!inputs.empty()) {
    out << ".inputs";
    for (const std::string& i : inputs) out << ' ' << i;
    out << '\n';
  }
  out << ".outputs";
  for (const std::string& o : outputs) out << ' ' << o;
  out << '\n';
  for (const std::string& l : latch_lines) out << l << '\n';
  for (const table_text& t : tables) write_table(out, t);
  out << ".end\n";
  return out.str();
}

featured_circuit random_featured_circuit(std::uint32_t seed) {
  featured_circuit out;
  out.blif = random_blif(seed);
  circuit c;
  std::string error;
  // A text that does not parse is returned with no features.
  if (!parse_blif(out.blif, c, error)) return out;
  // A separate generator, so the choices here do not replay the draws that made the circuit. The
  // product wraps, and the odd multiplier keeps different seeds different.
  dice d(seed * 2654435761u + 0x5eedu);
  // Each latch is then taken with a chance of one half, so the list can still end up empty.
  if (d.chance(45))
    for (const latch& l : c.latches)
      if (d.chance(50)) out.any_start.push_back(l.state);
  if (!d.chance(45)) return out;
  // The inputs, latch states and table outputs of the finished circuit. Nothing in it reads the
  // constraint signals, so appending their tables cannot close a loop.
  std::vector<std::string> sources = c.inputs;
  for (const latch& l : c.latches) sources.push_back(l.state);
  for (const table& t : c.tables) sources.push_back(t.names.back());
  if (!c.inputs.empty() && d.chance(25)) {  // a constraint on one input alone
    out.constraints.push_back(c.inputs[d.below(static_cast<unsigned>(c.inputs.size()))]);
    return out;
  }
  std::ostringstream tables;
  for (unsigned i = 0, n = 1 + d.below(2); i < n; ++i) {
    const std::string name = "c" + std::to_string(i);
    table_text t = random_table(d, sources, name);
    // An empty table is the constant 0, which would end every run at once.
    if (t.rows.empty()) t.rows.push_back(std::string(t.names.size() - 1, '1') + "1");
    write_table(tables, t);
    out.constraints.push_back(name);
  }
  // The generated text ends with ".end", so the search from the back finds it, and the new tables
  // go in just before it.
  const std::size_t end = out.blif.rfind(".end");
  out.blif.insert(end, tables.str());
  return out;
}

}  // namespace reference
