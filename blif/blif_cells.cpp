/*
 * Maps a cell name to its pins and a truth table of its function. The lookup tries a fixed table
 * of combinational gates first, then patterns of flip-flop names whose letters choose clock edge,
 * enable and reset polarity and reset value. Both paths describe the function as a lambda over the
 * pin values and let one routine tabulate it, so callers work from the table alone. Latches and
 * asynchronous cells come back with a kind and nothing else, and a name that matches nothing keeps
 * the default kind.
 */
#include "blif/blif_cells.h"

#include <functional>
#include <map>

namespace {

using bits = std::function<bool(const std::vector<bool>&)>;

// Calls `f` once per assignment in increasing index order, so the position in `truth` is the index
// itself. For $_MUX_, A=0, B=1, S=1 is index 0+2+4 = 6, and x[2] selects x[1], so truth[6] is
// true. The shift needs fewer than 32 inputs; the widest cells here have four.
blif_cell make(blif_cell_kind kind, std::vector<std::string> inputs, std::string output,
               const bits& f) {
  blif_cell cell;
  cell.kind = kind;
  cell.inputs = std::move(inputs);
  cell.output = std::move(output);
  const std::size_t n = cell.inputs.size();
  std::vector<bool> values(n);
  for (unsigned index = 0; index < (1u << n); ++index) {
    for (std::size_t k = 0; k < n; ++k) values[k] = ((index >> k) & 1u) != 0;
    cell.truth.push_back(f(values));
  }
  return cell;
}

blif_cell gate(std::vector<std::string> inputs, const bits& f) {
  return make(blif_cell_kind::gate, std::move(inputs), "Y", f);
}

// Built on the first call and shared from then on; lookups hand out copies of its entries.
const std::map<std::string, blif_cell>& gates() {
  static const std::map<std::string, blif_cell> table = [] {
    std::map<std::string, blif_cell> t;
    using v = const std::vector<bool>&;
    t["$_BUF_"] = gate({"A"}, [](v x) { return x[0]; });
    t["$_NOT_"] = gate({"A"}, [](v x) { return !x[0]; });
    t["$_AND_"] = gate({"A", "B"}, [](v x) { return x[0] && x[1]; });
    t["$_OR_"] = gate({"A", "B"}, [](v x) { return x[0] || x[1]; });
    t["$_XOR_"] = gate({"A", "B"}, [](v x) { return x[0] != x[1]; });
    t["$_NAND_"] = gate({"A", "B"}, [](v x) { return !(x[0] && x[1]); });
    t["$_NOR_"] = gate({"A", "B"}, [](v x) { return !(x[0] || x[1]); });
    t["$_XNOR_"] = gate({"A", "B"}, [](v x) { return x[0] == x[1]; });
    t["$_ANDNOT_"] = gate({"A", "B"}, [](v x) { return x[0] && !x[1]; });
    t["$_ORNOT_"] = gate({"A", "B"}, [](v x) { return x[0] || !x[1]; });
    t["$_MUX_"] = gate({"A", "B", "S"}, [](v x) { return x[2] ? x[1] : x[0]; });
    t["$_NMUX_"] = gate({"A", "B", "S"}, [](v x) { return !(x[2] ? x[1] : x[0]); });
    t["$_AOI3_"] = gate({"A", "B", "C"}, [](v x) { return !((x[0] && x[1]) || x[2]); });
    t["$_OAI3_"] = gate({"A", "B", "C"}, [](v x) { return !((x[0] || x[1]) && x[2]); });
    t["$_AOI4_"] = gate({"A", "B", "C", "D"},
                        [](v x) { return !((x[0] && x[1]) || (x[2] && x[3])); });
    t["$_OAI4_"] = gate({"A", "B", "C", "D"},
                        [](v x) { return !((x[0] || x[1]) && (x[2] || x[3])); });
    return t;
  }();
  return table;
}

bool starts_with(const std::string& s, const std::string& prefix) {
  // A name shorter than the prefix is compared as far as it goes and simply comes out unequal.
  return s.compare(0, prefix.size(), prefix) == 0;
}

bool polarity(char c) { return c == 'P' || c == 'N'; }

// The part of `name` between `prefix` and the closing "_", when its letters are
// polarities (P, N) or reset values (0, 1) as `shape` asks: "P" a polarity, "V" a value.
bool letters(const std::string& name, const std::string& prefix, const std::string& shape,
             std::string& found) {
  // The exact length keeps families with the same prefix apart: "$_DFF_P_" fits shape "P", while
  // "$_DFF_PN0_" fits only "PPV".
  if (!starts_with(name, prefix) || name.size() != prefix.size() + shape.size() + 1 ||
      name.back() != '_') {
    return false;
  }
  // Written before the letters are checked, so `found` is meaningful only after a true result.
  found = name.substr(prefix.size(), shape.size());
  for (std::size_t k = 0; k < shape.size(); ++k) {
    const char c = found[k];
    if (shape[k] == 'P' ? !polarity(c) : (c != '0' && c != '1')) return false;
  }
  return true;
}

// A synchronous flip-flop: Q' = f(D, [E], [R], Q); pins as yosys names them.
blif_cell flip_flop(char clock, std::vector<std::string> inputs, const bits& f) {
  // Q goes last, after the data and control pins, so the lambdas reach the current value at x[2]
  // with one control pin and at x[3] with two.
  inputs.push_back("Q");
  blif_cell cell = make(blif_cell_kind::flip_flop, std::move(inputs), "Q", f);
  cell.clock = "C";
  cell.falling = clock == 'N';
  return cell;
}

// The result has no pins and an empty table, so a caller must test the kind before using it.
blif_cell refused(blif_cell_kind kind) {
  blif_cell cell;
  cell.kind = kind;
  return cell;
}

}  // namespace

blif_cell find_blif_cell(const std::string& name) {
  const auto g = gates().find(name);
  if (g != gates().end()) return g->second;

  using v = const std::vector<bool>&;
  std::string p;
  if (name == "$_FF_") {
    // There is no clock letter to read, so this bypasses flip_flop(): Q is listed by hand and the
    // clock stays empty.
    blif_cell cell = make(blif_cell_kind::flip_flop, {"D", "Q"}, "Q", [](v x) { return x[0]; });
    return cell;
  }
  if (letters(name, "$_DFF_", "P", p)) {
    return flip_flop(p[0], {"D"}, [](v x) { return x[0]; });
  }
  if (letters(name, "$_DFFE_", "PP", p)) {
    // `e` is the level at which the enable is active. For $_DFFE_PN_ it is false, so D is taken
    // while E is 0 and Q is held while E is 1.
    const bool e = p[1] == 'P';
    return flip_flop(p[0], {"D", "E"}, [e](v x) { return x[1] == e ? x[0] : x[2]; });
  }
  if (letters(name, "$_SDFF_", "PPV", p)) {
    const bool r = p[1] == 'P';
    const bool reset = p[2] == '1';
    return flip_flop(p[0], {"D", "R"}, [r, reset](v x) { return x[1] == r ? reset : x[0]; });
  }
  // Reset over enable: the reset acts whatever the enable.
  if (letters(name, "$_SDFFE_", "PPVP", p)) {
    const bool r = p[1] == 'P';
    const bool reset = p[2] == '1';
    const bool e = p[3] == 'P';
    // With $_SDFFE_PP0P_, R=1 and E=0 give 0; the same pins on $_SDFFCE_PP0P_ keep Q.
    return flip_flop(p[0], {"D", "R", "E"}, [r, reset, e](v x) {
      if (x[1] == r) return reset;
      return x[2] == e ? x[0] : x[3];
    });
  }
  // Enable over reset: nothing changes while the enable is off, the reset included.
  if (letters(name, "$_SDFFCE_", "PPVP", p)) {
    const bool r = p[1] == 'P';
    const bool reset = p[2] == '1';
    const bool e = p[3] == 'P';
    return flip_flop(p[0], {"D", "R", "E"}, [r, reset, e](v x) {
      if (x[2] != e) return x[3];
      return x[1] == r ? reset : x[0];
    });
  }
  // The shorter clock and enable forms of these two prefixes have returned above, so a match here
  // carries a reset value as well.
  if (letters(name, "$_DFF_", "PPV", p) || letters(name, "$_DFFE_", "PPVP", p) ||
      starts_with(name, "$_DFFSR_") || starts_with(name, "$_DFFSRE_") ||
      starts_with(name, "$_ALDFF_") || starts_with(name, "$_ALDFFE_") ||
      starts_with(name, "$_SR_")) {
    return refused(blif_cell_kind::asynchronous);
  }
  // The "$_SR" prefix would also match "$_SR_" names, so this test has to follow the asynchronous
  // one.
  if (starts_with(name, "$_DLATCH") || starts_with(name, "$_SR")) {
    return refused(blif_cell_kind::level);
  }
  return {};
}
