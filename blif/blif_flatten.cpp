/*
 * Rewrites a hierarchy of models as the text of a single model and records a source line for each
 * line written. The first model's statements are walked recursively; each model instance gets a
 * scope that translates its local names to circuit names, and library cells are replaced by tables
 * and latches made from their truth tables. During the walk, tables go to the output buffer while
 * latches, the clock, the names read and the constants used are collected aside. The header
 * depends on those, so it is written after the walk and the buffered tables are placed behind it.
 * A refusal travels back up as false and ends the work.
 */
#include "blif/blif_flatten.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "blif/blif_cells.h"
#include "blif/blif_messages.h"

namespace {

bool is_constant_name(const std::string& n) {
  return n == "$false" || n == "$true" || n == "$undef";
}

class flattener {
 public:
  flattener(blif_model_file& file, blif_refusal& refuse) : file_(file), refuse_(refuse) {
    for (std::size_t k = 0; k < file_.models.size(); ++k) {
      // emplace keeps the first entry, so of several models with one name the earliest is the one
      // instantiated.
      model_index_.emplace(file_.models[k].name, k);
    }
  }

  blif_flat_text run() {
    blif_flat_text flat;
    // With no model or after a refusal the result is empty, whatever had been collected.
    if (file_.models.empty() || !flatten()) return flat;
    flat.text = std::move(out_);
    flat.origin = std::move(origin_);
    return flat;
  }

 private:
  // How the names of one model's instance map to names of the circuit.
  struct scope {
    const blif_model* m = nullptr;
    std::string prefix;
    std::map<std::string, std::string> bound;  // formal -> circuit name
    std::set<std::string> model_names;         // names the model defines or declares
    std::map<std::string, int> instances;      // instances made so far, by model
  };

  // Bindings come first, so a connected formal takes the parent's net. An unbound n1 inside
  // instance "add_1/" becomes "add_1/n1"; in the top model the prefix is empty and names stay as
  // they are. A constant name stays global unless the model itself defines or declares it.
  std::string rename(const scope& s, const std::string& n) {
    const auto b = s.bound.find(n);
    if (b != s.bound.end()) return b->second;
    if (is_constant_name(n) && s.model_names.count(n) == 0) {
      used_constants_.insert(n);
      return n;
    }
    return s.prefix + n;
  }

  // Serves rename() in telling a local signal called "$true" from the constant. The defined name
  // is the last word of a table and the second word of a latch or connection.
  static std::set<std::string> names_of(const blif_model& m) {
    std::set<std::string> names;
    for (const auto& i : m.inputs) names.insert(i.text);
    for (const auto& o : m.outputs) names.insert(o.text);
    for (const blif_statement& st : m.body) {
      if (st.kind == blif_statement::table && !st.words.empty()) names.insert(st.words.back());
      if (st.kind == blif_statement::latch) names.insert(st.words[1]);
      if (st.kind == blif_statement::connection) names.insert(st.words[1]);
    }
    return names;
  }

  // A name of no word of the file: `base` and `suffix`, numbered when taken.
  std::string fresh(const std::string& base, const char* suffix) {
    // For base "q" and suffix ".d" the candidates are "q.d", "q.d2", "q.d3" and so on.
    std::string name = base + suffix;
    for (int k = 2; file_.words.count(name) != 0; ++k) name = base + suffix + std::to_string(k);
    // Reserving the name in the caller's word set keeps a later call from handing it out again.
    file_.words.insert(name);
    return name;
  }

  // Adds one text line and one origin entry together, which keeps the two in step; `text` must not
  // contain a line end of its own.
  void emit(const std::string& text, long line) {
    out_ += text;
    out_ += '\n';
    origin_.push_back(line);
  }

  void emit_table(const std::vector<std::string>& names, const std::vector<blif_located>& rows,
                  long line) {
    std::string head = ".names";
    for (std::size_t k = 0; k < names.size(); ++k) {
      head += ' ' + names[k];
      // The last name is the one being defined, so it does not count as read. flatten() uses this
      // set to decide whether the clock must stay an input.
      if (k + 1 < names.size()) read_.insert(names[k]);
    }
    emit(head, line);
    for (const blif_located& r : rows) emit(r.text, r.line);
  }

  // Latch lines are kept apart and written after the header, before every table.
  void emit_latch(const std::string& d, const std::string& q, int init, long line) {
    read_.insert(d);
    latches_.push_back(".latch " + d + " " + q + " " + std::to_string(init));
    latch_lines_.push_back(line);
  }

  // Every clocked latch must share the first one's clock and edge; false (refused)
  // otherwise.
  bool note_clock(const std::string& clock, bool falling, long line, const std::string& shown) {
    // A latch without a clock fits beside any other and does not fix the common clock.
    if (clock.empty()) return true;
    if (clock_.empty()) {
      clock_ = clock;
      clock_falling_ = falling;
      clock_line_ = line;
      return true;
    }
    // Both net and edge are compared: a falling-edge latch on the same net as an earlier
    // rising-edge one is refused. Names are circuit names by now, so latches in different
    // instances compare correctly.
    if (clock != clock_ || falling != clock_falling_) {
      refuse_.with_text(line, blif_msg::two_clocks_error(shown, (clock_falling_ ? "fe " : "re ") +
                                                                   clock_, clock_line_));
      return false;
    }
    return true;
  }

  // Writes the statements of one model instance; `stack` holds the models being
  // expanded, so that a model containing itself is refused.
  bool expand(scope& s, std::vector<std::string>& stack) {
    for (const blif_statement& st : s.m->body) {
      if (refuse_.refused()) return false;
      switch (st.kind) {
        case blif_statement::table: {
          std::vector<std::string> names;
          for (const std::string& n : st.words) names.push_back(rename(s, n));
          emit_table(names, st.rows, st.line);
          break;
        }
        case blif_statement::connection:
          // A connection becomes a one-input table that copies the first word to the second.
          emit_table({rename(s, st.words[0]), rename(s, st.words[1])}, {{"1 1", st.line}},
                     st.line);
          break;
        case blif_statement::latch:
          // A type other than "fe" counts as the rising edge.
          if (!note_clock(st.control.empty() ? "" : rename(s, st.control), st.type == "fe",
                          st.line, st.shown)) {
            return false;
          }
          emit_latch(rename(s, st.words[0]), rename(s, st.words[1]), st.init, st.line);
          break;
        case blif_statement::instance:
          if (!instance(s, st, stack)) return false;
          break;
      }
    }
    return true;
  }

  bool instance(scope& s, const blif_statement& st, std::vector<std::string>& stack) {
    const std::string& name = st.words[0];
    // The library is consulted before the file's models, so a model named like a library cell is
    // not expanded.
    const blif_cell cell = find_blif_cell(name);
    if (cell.kind == blif_cell_kind::asynchronous) {
      refuse_(st.line, blif_msg::asynchronous_latch, st.shown, blif_msg::asynchronous_advice);
      return false;
    }
    if (cell.kind == blif_cell_kind::level) {
      refuse_(st.line, blif_msg::level_latch, st.shown, blif_msg::level_latch_advice);
      return false;
    }
    if (cell.kind != blif_cell_kind::unknown) return cell_instance(s, st, cell);
    const auto found = model_index_.find(name);
    if (found == model_index_.end()) {
      refuse_(st.line, blif_msg::unknown_model, name, blif_msg::unknown_model_advice);
      return false;
    }
    // `stack` starts with the top model, so a model that instantiates the top again is caught too.
    // Without this test the expansion would not end.
    if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
      refuse_(st.line, blif_msg::recursive_model, name, blif_msg::recursive_model_advice);
      return false;
    }
    const blif_model& sub = file_.models[found->second];
    scope inner;
    inner.m = &sub;
    // The count is kept per parent scope: a second "add" in the top model gets "add_2/", and the
    // first "half" inside it "add_2/half_1/".
    inner.prefix = s.prefix + name + "_" + std::to_string(++s.instances[name]) + "/";
    inner.model_names = names_of(sub);
    std::set<std::string> formals;
    for (const auto& i : sub.inputs) formals.insert(i.text);
    for (const auto& o : sub.outputs) formals.insert(o.text);
    for (const auto& [formal, actual] : st.pins) {
      if (formals.count(formal) == 0) {
        refuse_(st.line, blif_msg::bad_pin, formal + "=" + actual, blif_msg::bad_pin_advice);
        return false;
      }
      // The actual is translated in the parent's scope, so the binding already holds a circuit
      // name and the depth of nesting does not matter. A formal given twice keeps the last actual.
      inner.bound[formal] = rename(s, actual);
    }
    // Only inputs must be connected. An output left open has no binding and becomes a prefixed net
    // of the instance.
    for (const auto& i : sub.inputs) {
      if (inner.bound.count(i.text) == 0) {
        refuse_(st.line, blif_msg::open_input, name + " " + i.text, blif_msg::open_input_advice);
        return false;
      }
    }
    // The name is on the stack only while its body is expanded, so the same model may be
    // instantiated again beside this one.
    stack.push_back(name);
    const bool ok = expand(inner, stack);
    stack.pop_back();
    return ok;
  }

  // A gate becomes its table; a flip-flop a latch, fed through a table of its next
  // value when it has an enable or a reset.
  bool cell_instance(scope& s, const blif_statement& st, const blif_cell& cell) {
    std::map<std::string, std::string> pin;
    for (const auto& [formal, actual] : st.pins) {
      const bool known = formal == cell.output || formal == cell.clock ||
                         std::find(cell.inputs.begin(), cell.inputs.end(), formal) !=
                             cell.inputs.end();
      if (!known) {
        refuse_(st.line, blif_msg::bad_pin, formal + "=" + actual, blif_msg::bad_pin_advice);
        return false;
      }
      pin[formal] = rename(s, actual);
    }
    const bool flop = cell.kind == blif_cell_kind::flip_flop;
    // A flip-flop's last input is Q, which is also its output; dropping it here avoids asking for
    // the pin twice.
    std::vector<std::string> needed(cell.inputs.begin(), cell.inputs.end() - (flop ? 1 : 0));
    needed.push_back(cell.output);
    if (!cell.clock.empty()) needed.push_back(cell.clock);
    for (const std::string& p : needed) {
      if (pin.count(p) == 0) {
        refuse_(st.line, blif_msg::open_input, st.words[0] + " " + p, blif_msg::open_input_advice);
        return false;
      }
    }
    std::vector<std::string> names;
    for (const std::string& p : cell.inputs) names.push_back(pin[p]);
    std::vector<blif_located> rows;
    // Only assignments with value 1 are written, pin k as character k. $_ANDNOT_ is true at index
    // 1 alone, where A=1 and B=0, which gives the row "10 1".
    for (std::size_t index = 0; index < cell.truth.size(); ++index) {
      if (!cell.truth[index]) continue;
      std::string row;
      for (std::size_t k = 0; k < cell.inputs.size(); ++k) row += ((index >> k) & 1u) ? '1' : '0';
      rows.push_back({row.empty() ? "1" : row + " 1", st.line});
    }
    if (!flop) {
      names.push_back(pin[cell.output]);
      emit_table(names, rows, st.line);
      return true;
    }
    // The reference stays valid through the later pin[...] lookups because std::map does not move
    // its elements.
    const std::string& q = pin["Q"];
    if (!note_clock(cell.clock.empty() ? "" : pin[cell.clock], cell.falling, st.line, st.shown)) {
      return false;
    }
    if (cell.inputs.size() == 2) {  // D and Q: the latch reads D itself
      emit_latch(pin["D"], q, 2, st.line);
      return true;
    }
    // For $_DFFE_PP_ with output q, the table reads D, E and q and defines "q.d" with the rows
    // "110 1", "001 1", "101 1" and "111 1"; the latch then feeds "q.d" to q.
    const std::string next = fresh(q, ".d");
    names.push_back(next);
    emit_table(names, rows, st.line);
    emit_latch(next, q, 2, st.line);
    return true;
  }

  // Looks at the top model's own tables, latches and connections, the statements that name the
  // signal they define directly.
  bool top_defines(const blif_model& top, const std::string& name) const {
    for (const blif_statement& st : top.body) {
      if (st.kind == blif_statement::table && !st.words.empty() && st.words.back() == name) return true;
      if ((st.kind == blif_statement::latch || st.kind == blif_statement::connection) &&
          st.words[1] == name) {
        return true;
      }
    }
    return false;
  }

  // The first model expanded, then written header first: `.model`, `.inputs` (less
  // the clock), `.outputs`, the latches, the tables, the copies of outputs that are
  // inputs, the constant nets read without a table, `.end`.
  bool flatten() {
    const blif_model& top = file_.models.front();
    scope s;
    s.m = &top;
    s.model_names = names_of(top);
    std::vector<std::string> stack{top.name};
    // Must run before any header line: it finds the clock, the names read, the latches and the
    // constants.
    if (!expand(s, stack)) return false;
    // The clock is a circuit name, so one generated inside an instance or by a table of the top
    // model is refused here as well.
    if (!clock_.empty() && std::none_of(top.inputs.begin(), top.inputs.end(),
                                        [&](const blif_located& i) { return i.text == clock_; })) {
      refuse_(clock_line_, blif_msg::clock_not_input, clock_, blif_msg::clock_not_input_advice);
      return false;
    }
    // emit() appends to these buffers, so the tables are set aside to let the header come first.
    std::string body = std::move(out_);
    std::vector<long> body_origin = std::move(origin_);
    out_.clear();
    origin_.clear();

    emit(".model" + (top.name.empty() ? std::string() : " " + top.name), top.line);
    std::set<std::string> outputs;
    for (const auto& o : top.outputs) outputs.insert(o.text);
    std::vector<std::pair<std::string, std::string>> copies;  // output that is an input
    std::string inputs;
    for (const auto& i : top.inputs) {
      std::string name = i.text;
      // The clock is dropped only when no table or latch reads it as data and it is not an output;
      // otherwise its declaration is still needed.
      if (name == clock_ && read_.count(name) == 0 && outputs.count(name) == 0) continue;
      // An output that is an input and has a definition too: the declarations refuse it.
      if (outputs.count(name) != 0 && !top_defines(top, name)) {
        name = fresh(i.text, ".input");
        copies.emplace_back(name, i.text);
      }
      inputs += ' ' + name;
    }
    if (!inputs.empty()) emit(".inputs" + inputs, top.inputs.front().line);
    std::string outs;
    for (const auto& o : top.outputs) outs += ' ' + o.text;
    if (!outs.empty()) emit(".outputs" + outs, top.outputs.front().line);
    for (std::size_t k = 0; k < latches_.size(); ++k) emit(latches_[k], latch_lines_[k]);
    // Text and origins are appended together so that each table line keeps its source line.
    out_ += body;
    origin_.insert(origin_.end(), body_origin.begin(), body_origin.end());
    for (const auto& [input, output] : copies) {
      emit(".names " + input + " " + output, top.line);
      emit("1 1", top.line);
    }
    for (const std::string& c : used_constants_) {
      emit(".names " + c, top.line);
      // $true gets one row without inputs. The other constants get no row, which the table
      // conversion reads as FALSE, so $undef behaves as 0.
      if (c == "$true") emit("1", top.line);
    }
    emit(".end", origin_.empty() ? 1 : origin_.back());
    return true;
  }

  // Held by reference and modified: fresh() adds the names it makes to the file's words.
  blif_model_file& file_;
  blif_refusal& refuse_;
  std::map<std::string, std::size_t> model_index_;
  std::set<std::string> used_constants_;
  std::set<std::string> read_;  // names a table or a latch reads
  // Runs parallel to latch_lines_: entry k of one belongs to entry k of the other.
  std::vector<std::string> latches_;
  std::vector<long> latch_lines_;
  // Empty until the first clocked latch, which also sets the edge and line below for later
  // comparisons and messages.
  std::string clock_;
  bool clock_falling_ = false;
  long clock_line_ = 0;
  // Holds the tables during the expansion and the complete text afterwards, always with origin_
  // beside it.
  std::string out_;
  std::vector<long> origin_;
};

}  // namespace

blif_flat_text flatten_blif_models(blif_model_file& file, blif_refusal& refuse) {
  // A new flattener for each call, since its collected state is never reset for a second run.
  return flattener(file, refuse).run();
}
