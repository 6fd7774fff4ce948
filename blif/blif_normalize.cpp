#include "blif/blif_normalize.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "blif/blif_cells.h"
#include "blif/blif_messages.h"

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Logical lines of a text: comments taken off, lines ending in "\" joined to the
// next, split into words. The words are views into the text.
class line_reader {
 public:
  explicit line_reader(const std::string& text) : text_(text) {}

  // The next line with at least one word; false at the end of the text.
  bool next(std::vector<std::string_view>& words, long& line) {
    words.clear();
    while (pos_ < text_.size()) {
      if (words.empty()) line = line_;
      const bool continued = read_physical(words);
      if (!continued && !words.empty()) return true;
    }
    return !words.empty();
  }

 private:
  // Reads one physical line into `words`; true when it ends with a continuation mark.
  bool read_physical(std::vector<std::string_view>& words) {
    const std::size_t end = std::min(text_.find('\n', pos_), text_.size());
    const std::size_t hash = text_.substr(pos_, end - pos_).find('#');
    const std::size_t stop = hash == std::string_view::npos ? end : pos_ + hash;
    std::size_t last = stop;
    while (last > pos_ && is_blank(text_[last - 1])) --last;
    const bool continued = last > pos_ && text_[last - 1] == '\\' && stop == end;
    if (continued) --last;
    std::size_t k = pos_;
    while (k < last) {
      while (k < last && is_blank(text_[k])) ++k;
      const std::size_t start = k;
      while (k < last && !is_blank(text_[k])) ++k;
      if (k > start) words.push_back(text_.substr(start, k - start));
    }
    pos_ = end + 1;
    ++line_;
    return continued;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  long line_ = 1;
};

// Lines that carry timing or annotations: skipped.
bool ignored_keyword(const std::string& key) {
  static const std::set<std::string> keys = {
      ".attr", ".cname", ".param", ".wire_load_slope", ".wire", ".area", ".delay",
      ".input_arrival", ".output_required", ".input_drive", ".output_load",
      ".max_input_load", ".default_input_arrival", ".default_output_required",
      ".default_input_drive", ".default_output_load", ".default_max_input_load",
      ".clock", ".search", ".gateinit"};
  return keys.count(key) != 0;
}

bool latch_type(std::string_view w) {
  return w == "re" || w == "fe" || w == "ah" || w == "al" || w == "as";
}

// True when the text holds none of the constructs the rewriting handles, so the
// grammar reads it as it is (and refuses it as before when it is no circuit).
bool core_form(const std::string& text) {
  line_reader lines(text);
  std::vector<std::string_view> words;
  long line = 0;
  int models = 0;
  bool ended = false;
  int inputs_lines = 0;
  int outputs_lines = 0;
  std::vector<std::string_view> inputs;
  std::vector<std::string_view> outputs;
  std::vector<std::string_view> defined;  // by tables and latches
  while (lines.next(words, line)) {
    const std::string_view key = words[0];
    if (key.empty() || key[0] != '.') continue;
    if (key == ".model") {
      if (++models > 1) return false;
    } else if (key == ".end") {
      ended = true;
    } else if (ended || models == 0) {
      continue;  // outside a model: the grammar tells what it finds there
    } else if (key == ".names") {
      defined.push_back(words.back());
    } else if (key == ".inputs") {
      if (++inputs_lines > 1) return false;
      inputs.assign(words.begin() + 1, words.end());
    } else if (key == ".outputs") {
      if (++outputs_lines > 1) return false;
      outputs.assign(words.begin() + 1, words.end());
    } else if (key == ".latch") {
      if (words.size() == 3) return false;  // no initial value
      if (words.size() >= 5 && latch_type(words[3])) return false;
      defined.push_back(words[2]);
    } else if (key == ".subckt" || key == ".gate" || key == ".conn" || key == ".exdc" ||
               ignored_keyword(std::string(key))) {
      return false;
    }
  }
  if (models == 0) return true;
  if (!ended) return false;
  for (const char* constant : {"$false", "$true", "$undef"}) {
    if (text.find(constant) != std::string::npos) return false;
  }
  // An output that is an input is read as a copy of it, unless something else
  // defines it: the grammar then refuses the overlap as before.
  const std::unordered_set<std::string_view> output_set(outputs.begin(), outputs.end());
  std::unordered_set<std::string_view> overlap;
  for (std::string_view i : inputs) {
    if (output_set.count(i) != 0) overlap.insert(i);
  }
  for (std::string_view d : defined) overlap.erase(d);
  return overlap.empty();
}

bool is_constant_name(const std::string& n) {
  return n == "$false" || n == "$true" || n == "$undef";
}

struct located {
  std::string text;
  long line;
};

struct statement {
  enum kind_t { table, latch, instance, connection } kind = table;
  long line = 0;
  std::vector<std::string> words;  // names of a table; D Q of a latch; model of an instance
  std::vector<located> rows;       // cover rows of a table
  std::string type;                // latch: re, fe or empty
  std::string control;             // latch: its clock, or empty
  int init = 2;                    // latch: 0, 1 or 2 (either value)
  std::vector<std::pair<std::string, std::string>> pins;  // instance: formal, actual
  std::string shown;               // the line as written, for messages
};

struct model {
  std::string name;
  long line = 0;
  std::vector<located> inputs;
  std::vector<located> outputs;
  std::vector<statement> body;
  std::set<std::string> defined;  // names its tables, latches and instances define
};

std::string joined(const std::vector<std::string_view>& words) {
  std::string s;
  for (std::string_view w : words) {
    if (!s.empty()) s += ' ';
    s.append(w.data(), w.size());
  }
  return s;
}

class normalizer {
 public:
  normalizer(const std::string& file_name, std::ostream& log, const diag_sink& diag)
      : file_name_(file_name), log_(log), diag_(diag) {}

  blif_normal_text run(const std::string& text) {
    blif_normal_text result;
    result.rewritten = true;
    if (!read_models(text) || !flatten()) {
      result.refused = true;
      return result;
    }
    write_notes();
    result.text = std::move(out_);
    result.origin = std::move(origin_);
    return result;
  }

 private:
  void refuse(long line, const char* headline, const std::string& found, const char* advice) {
    if (refused_) return;
    refused_ = true;
    diag_.alert_at(file_name_ + ":" + std::to_string(line) + ":",
                   blif_msg::construct_error(headline, found, advice));
  }

  // --- Reading the models ---

  bool read_models(const std::string& text) {
    line_reader lines(text);
    std::vector<std::string_view> words;
    long line = 0;
    model* current = nullptr;
    statement* open_table = nullptr;
    bool after_end = false;
    while (lines.next(words, line)) {
      for (std::string_view w : words) names_.emplace(w);
      const std::string key(words[0]);
      if (key[0] != '.') {
        if (open_table != nullptr) {
          open_table->rows.push_back({joined(words), line});
        } else if (current == nullptr || after_end) {
          continue;  // before the first model or after an `.end`: not part of a circuit
        } else {
          refuse(line, blif_msg::unknown_construct, joined(words),
                 blif_msg::unknown_construct_advice);
        }
        continue;
      }
      open_table = nullptr;
      if (key == ".model") {
        models_.emplace_back();
        current = &models_.back();
        current->name = words.size() > 1 ? std::string(words[1]) : std::string();
        current->line = line;
        after_end = false;
        continue;
      }
      if (current == nullptr || after_end) {
        if (key == ".exdc") refuse(line, blif_msg::exdc_section, key, blif_msg::exdc_advice);
        continue;
      }
      if (key == ".end") {
        after_end = true;
      } else if (key == ".inputs" || key == ".outputs") {
        auto& group = key == ".inputs" ? current->inputs : current->outputs;
        for (std::size_t k = 1; k < words.size(); ++k) group.push_back({std::string(words[k]), line});
      } else if (key == ".names") {
        current->body.emplace_back();
        open_table = &current->body.back();
        open_table->line = line;
        open_table->words.assign(words.begin() + 1, words.end());
      } else if (key == ".latch") {
        read_latch(*current, words, line);
      } else if (key == ".subckt" || key == ".gate") {
        read_instance(*current, words, line);
      } else if (key == ".conn" && words.size() == 3) {
        statement s;
        s.kind = statement::connection;
        s.line = line;
        s.words = {std::string(words[1]), std::string(words[2])};
        current->body.push_back(std::move(s));
      } else if (key == ".exdc") {
        refuse(line, blif_msg::exdc_section, key, blif_msg::exdc_advice);
      } else if (ignored_keyword(key)) {
        auto& note = ignored_[key];
        if (note.first++ == 0) note.second = line;
      } else {
        refuse(line, blif_msg::unknown_construct, key, blif_msg::unknown_construct_advice);
      }
    }
    if (models_.empty()) {
      refuse(1, blif_msg::unknown_construct, "no .model", blif_msg::unknown_construct_advice);
    }
    for (std::size_t k = 0; k < models_.size(); ++k) model_index_.emplace(models_[k].name, k);
    return !refused_;
  }

  void read_latch(model& m, const std::vector<std::string_view>& words, long line) {
    statement s;
    s.kind = statement::latch;
    s.line = line;
    s.shown = joined(words);
    const std::size_t n = words.size() - 1;
    std::string init;
    if (n >= 4) {
      s.type = std::string(words[3]);
      s.control = std::string(words[4]);
    } else if (n == 3) {
      init = std::string(words[3]);
    }
    if (n == 5) init = std::string(words[5]);
    if (n < 2 || n > 5 || (n == 3 && init.size() != 1) ) {
      refuse(line, blif_msg::bad_latch_line, s.shown, blif_msg::bad_latch_advice);
      return;
    }
    if (s.type == "ah" || s.type == "al") {
      refuse(line, blif_msg::level_latch, s.shown, blif_msg::level_latch_advice);
      return;
    }
    if (s.type == "as") {
      refuse(line, blif_msg::asynchronous_latch, s.shown, blif_msg::asynchronous_advice);
      return;
    }
    if (n >= 4 && s.type != "re" && s.type != "fe") {
      refuse(line, blif_msg::bad_latch_line, s.shown, blif_msg::bad_latch_advice);
      return;
    }
    if (s.control == "NIL") s.control.clear();
    if (init.empty() || init == "2" || init == "3") {
      s.init = 2;
    } else if (init == "0" || init == "1") {
      s.init = init == "1";
    } else {
      refuse(line, blif_msg::bad_latch_line, s.shown, blif_msg::bad_latch_advice);
      return;
    }
    s.words = {std::string(words[1]), std::string(words[2])};
    m.body.push_back(std::move(s));
  }

  void read_instance(model& m, const std::vector<std::string_view>& words, long line) {
    statement s;
    s.kind = statement::instance;
    s.line = line;
    s.shown = joined(words);
    if (words.size() < 2) {
      refuse(line, blif_msg::unknown_model, s.shown, blif_msg::unknown_model_advice);
      return;
    }
    s.words = {std::string(words[1])};
    for (std::size_t k = 2; k < words.size(); ++k) {
      const std::size_t eq = words[k].find('=');
      if (eq == std::string_view::npos || eq == 0 || eq + 1 == words[k].size()) {
        refuse(line, blif_msg::bad_pin, std::string(words[k]), blif_msg::bad_pin_advice);
        return;
      }
      s.pins.emplace_back(std::string(words[k].substr(0, eq)),
                          std::string(words[k].substr(eq + 1)));
    }
    m.body.push_back(std::move(s));
  }

  // --- Flattening ---

  // How the names of one model's instance map to names of the circuit.
  struct scope {
    const model* m = nullptr;
    std::string prefix;
    std::map<std::string, std::string> bound;  // formal -> circuit name
    std::set<std::string> model_names;         // names the model defines or declares
    std::map<std::string, int> instances;      // instances made so far, by model
  };

  std::string rename(const scope& s, const std::string& n) {
    const auto b = s.bound.find(n);
    if (b != s.bound.end()) return b->second;
    if (is_constant_name(n) && s.model_names.count(n) == 0) {
      used_constants_.insert(n);
      return n;
    }
    return s.prefix + n;
  }

  static std::set<std::string> names_of(const model& m) {
    std::set<std::string> names;
    for (const auto& i : m.inputs) names.insert(i.text);
    for (const auto& o : m.outputs) names.insert(o.text);
    for (const statement& st : m.body) {
      if (st.kind == statement::table && !st.words.empty()) names.insert(st.words.back());
      if (st.kind == statement::latch) names.insert(st.words[1]);
      if (st.kind == statement::connection) names.insert(st.words[1]);
    }
    return names;
  }

  std::string fresh(const std::string& base, const char* suffix) {
    std::string name = base + suffix;
    for (int k = 2; names_.count(name) != 0; ++k) name = base + suffix + std::to_string(k);
    names_.insert(name);
    return name;
  }

  void emit(const std::string& text, long line) {
    out_ += text;
    out_ += '\n';
    origin_.push_back(line);
  }

  void emit_table(const std::vector<std::string>& names, const std::vector<located>& rows,
                  long line) {
    std::string head = ".names";
    for (std::size_t k = 0; k < names.size(); ++k) {
      head += ' ' + names[k];
      if (k + 1 < names.size()) read_.insert(names[k]);
    }
    emit(head, line);
    for (const located& r : rows) emit(r.text, r.line);
  }

  void emit_latch(const std::string& d, const std::string& q, int init, long line) {
    read_.insert(d);
    latches_.push_back(".latch " + d + " " + q + " " + std::to_string(init));
    latch_lines_.push_back(line);
  }

  bool note_clock(const std::string& clock, bool falling, long line, const std::string& shown) {
    if (clock.empty()) return true;
    if (clock_.empty()) {
      clock_ = clock;
      clock_falling_ = falling;
      clock_line_ = line;
      return true;
    }
    if (clock != clock_ || falling != clock_falling_) {
      refuse(line, blif_msg::two_clocks,
             shown + "\", the first clock \"" + (clock_falling_ ? "fe " : "re ") + clock_ +
                 "\" at line " + std::to_string(clock_line_),
             blif_msg::two_clocks_advice);
      return false;
    }
    return true;
  }

  bool expand(scope& s, std::vector<std::string>& stack) {
    for (const statement& st : s.m->body) {
      if (refused_) return false;
      switch (st.kind) {
        case statement::table: {
          std::vector<std::string> names;
          for (const std::string& n : st.words) names.push_back(rename(s, n));
          emit_table(names, st.rows, st.line);
          break;
        }
        case statement::connection:
          emit_table({rename(s, st.words[0]), rename(s, st.words[1])}, {{"1 1", st.line}},
                     st.line);
          break;
        case statement::latch:
          if (!note_clock(st.control.empty() ? "" : rename(s, st.control), st.type == "fe",
                          st.line, st.shown)) {
            return false;
          }
          emit_latch(rename(s, st.words[0]), rename(s, st.words[1]), st.init, st.line);
          break;
        case statement::instance:
          if (!instance(s, st, stack)) return false;
          break;
      }
    }
    return true;
  }

  bool instance(scope& s, const statement& st, std::vector<std::string>& stack) {
    const std::string& name = st.words[0];
    const blif_cell cell = find_blif_cell(name);
    if (cell.kind == blif_cell_kind::asynchronous) {
      refuse(st.line, blif_msg::asynchronous_latch, st.shown, blif_msg::asynchronous_advice);
      return false;
    }
    if (cell.kind == blif_cell_kind::level) {
      refuse(st.line, blif_msg::level_latch, st.shown, blif_msg::level_latch_advice);
      return false;
    }
    if (cell.kind != blif_cell_kind::unknown) return cell_instance(s, st, cell);
    const auto found = model_index_.find(name);
    if (found == model_index_.end()) {
      refuse(st.line, blif_msg::unknown_model, name, blif_msg::unknown_model_advice);
      return false;
    }
    if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
      refuse(st.line, blif_msg::recursive_model, name, blif_msg::recursive_model_advice);
      return false;
    }
    const model& sub = models_[found->second];
    scope inner;
    inner.m = &sub;
    inner.prefix = s.prefix + name + "_" + std::to_string(++s.instances[name]) + "/";
    inner.model_names = names_of(sub);
    std::set<std::string> formals;
    for (const auto& i : sub.inputs) formals.insert(i.text);
    for (const auto& o : sub.outputs) formals.insert(o.text);
    for (const auto& [formal, actual] : st.pins) {
      if (formals.count(formal) == 0) {
        refuse(st.line, blif_msg::bad_pin, formal + "=" + actual, blif_msg::bad_pin_advice);
        return false;
      }
      inner.bound[formal] = rename(s, actual);
    }
    for (const auto& i : sub.inputs) {
      if (inner.bound.count(i.text) == 0) {
        refuse(st.line, blif_msg::open_input, name + " " + i.text, blif_msg::open_input_advice);
        return false;
      }
    }
    stack.push_back(name);
    const bool ok = expand(inner, stack);
    stack.pop_back();
    return ok;
  }

  bool cell_instance(scope& s, const statement& st, const blif_cell& cell) {
    std::map<std::string, std::string> pin;
    for (const auto& [formal, actual] : st.pins) {
      const bool known = formal == cell.output || formal == cell.clock ||
                         std::find(cell.inputs.begin(), cell.inputs.end(), formal) !=
                             cell.inputs.end();
      if (!known || (formal == "Q" && cell.kind == blif_cell_kind::gate)) {
        refuse(st.line, blif_msg::bad_pin, formal + "=" + actual, blif_msg::bad_pin_advice);
        return false;
      }
      pin[formal] = rename(s, actual);
    }
    const bool flop = cell.kind == blif_cell_kind::flip_flop;
    std::vector<std::string> needed(cell.inputs.begin(), cell.inputs.end() - (flop ? 1 : 0));
    needed.push_back(cell.output);
    if (!cell.clock.empty()) needed.push_back(cell.clock);
    for (const std::string& p : needed) {
      if (pin.count(p) == 0) {
        refuse(st.line, blif_msg::open_input, st.words[0] + " " + p, blif_msg::open_input_advice);
        return false;
      }
    }
    std::vector<std::string> names;
    for (const std::string& p : cell.inputs) names.push_back(pin[p]);
    std::vector<located> rows;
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
    const std::string& q = pin["Q"];
    if (!note_clock(cell.clock.empty() ? "" : pin[cell.clock], cell.falling, st.line, st.shown)) {
      return false;
    }
    if (cell.inputs.size() == 2) {  // D and Q: the latch reads D itself
      emit_latch(pin["D"], q, 2, st.line);
      return true;
    }
    const std::string next = fresh(q, ".d");
    names.push_back(next);
    emit_table(names, rows, st.line);
    emit_latch(next, q, 2, st.line);
    return true;
  }

  bool top_defines(const model& top, const std::string& name) const {
    for (const statement& st : top.body) {
      if (st.kind == statement::table && !st.words.empty() && st.words.back() == name) return true;
      if ((st.kind == statement::latch || st.kind == statement::connection) &&
          st.words[1] == name) {
        return true;
      }
    }
    return false;
  }

  bool flatten() {
    const model& top = models_.front();
    scope s;
    s.m = &top;
    s.model_names = names_of(top);
    std::vector<std::string> stack{top.name};
    if (!expand(s, stack)) return false;
    if (!clock_.empty() && std::none_of(top.inputs.begin(), top.inputs.end(),
                                        [&](const located& i) { return i.text == clock_; })) {
      refuse(clock_line_, blif_msg::clock_not_input, clock_, blif_msg::clock_not_input_advice);
      return false;
    }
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
    out_ += body;
    origin_.insert(origin_.end(), body_origin.begin(), body_origin.end());
    for (const auto& [input, output] : copies) {
      emit(".names " + input + " " + output, top.line);
      emit("1 1", top.line);
    }
    for (const std::string& c : used_constants_) {
      emit(".names " + c, top.line);
      if (c == "$true") emit("1", top.line);
    }
    emit(".end", origin_.empty() ? 1 : origin_.back());
    return true;
  }

  void write_notes() {
    for (const auto& [key, note] : ignored_) {
      log_ << "note: " << note.first << (note.first == 1 ? " line " : " lines ") << key
           << " skipped (timing or annotation), the first at line " << note.second << '\n';
    }
  }

  const std::string& file_name_;
  std::ostream& log_;
  const diag_sink& diag_;
  bool refused_ = false;
  std::vector<model> models_;
  std::map<std::string, std::size_t> model_index_;
  std::unordered_set<std::string> names_;  // every word of the file, and the fresh names
  std::map<std::string, std::pair<long, long>> ignored_;  // keyword -> count, first line
  std::set<std::string> used_constants_;
  std::set<std::string> read_;  // names a table or a latch reads
  std::vector<std::string> latches_;
  std::vector<long> latch_lines_;
  std::string clock_;
  bool clock_falling_ = false;
  long clock_line_ = 0;
  std::string out_;
  std::vector<long> origin_;
};

}  // namespace

blif_normal_text normalize_blif(const std::string& text, const std::string& file_name,
                                std::ostream& log, const diag_sink& diag) {
  if (core_form(text)) return {};
  return normalizer(file_name, log, diag).run(text);
}
