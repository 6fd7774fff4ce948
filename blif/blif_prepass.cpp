#include "blif/blif_prepass.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <unordered_set>

#include "blif/blif_messages.h"

namespace {

// States of the word loop, named after what the words they see belong to.
enum class section { before_model, header, inputs, outputs, tables, latch, after_end };

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Words of a text: maximal runs of non-blank characters, a "#" ending the word and
// starting a comment that runs to the line end. Trailing backslashes are taken off a
// word, as the scanner reads them as continuation marks; a word made only of them
// comes back as the single mark "\". Words are views into the text.
class word_reader {
 public:
  explicit word_reader(const std::string& text) : text_(text) {}

  // Next word into `word`; false, leaving `word` as it was, at the end of the text.
  bool next(std::string_view& word) {
    skip_blanks_and_comments();
    if (pos_ >= text_.size()) return false;
    word_line_ = line_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !is_blank(text_[pos_]) && text_[pos_] != '#') ++pos_;
    std::size_t end = pos_;
    while (end > start && text_[end - 1] == '\\') --end;
    word = end == start ? std::string_view("\\") : text_.substr(start, end - start);
    return true;
  }

  // Next word, stepping over continuation marks.
  bool next_name(std::string_view& word) {
    while (next(word)) {
      if (word != "\\") return true;
    }
    return false;
  }

  // The line of the last word read, counting from 1.
  long line() const { return word_line_; }

  // True when the last word read ran into the end of the text.
  bool exhausted() const { return pos_ >= text_.size(); }

 private:
  void skip_blanks_and_comments() {
    while (pos_ < text_.size()) {
      if (is_blank(text_[pos_])) {
        if (text_[pos_] == '\n') ++line_;
        ++pos_;
      } else if (text_[pos_] == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        return;
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  long line_ = 1;
  long word_line_ = 1;
};

bool starts_cover_row(std::string_view word) {
  return !word.empty() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '-');
}

using name_group = std::vector<std::string_view>;

bool contains(const name_group& sorted, std::string_view name) {
  return std::binary_search(sorted.begin(), sorted.end(), name);
}

// The first eight bytes of a name as a number, zero-padded: when two names' keys differ,
// they are in the order of their bytes, so most comparisons of a sort look at no text.
std::uint64_t leading_bytes(std::string_view name) {
  std::uint64_t key = 0;
  for (std::size_t k = 0; k < 8; ++k) {
    key = (key << 8) | (k < name.size() ? static_cast<unsigned char>(name[k]) : 0u);
  }
  return key;
}

// Sorted in byte order, each name once.
void sort_unique(name_group& group) {
  std::vector<std::pair<std::uint64_t, std::string_view>> keyed;
  keyed.reserve(group.size());
  for (std::string_view n : group) keyed.emplace_back(leading_bytes(n), n);
  std::sort(keyed.begin(), keyed.end());
  group.clear();
  for (const auto& k : keyed) {
    if (group.empty() || group.back() != k.second) group.push_back(k.second);
  }
}

// The names of `group` (sorted, each once) that are in none of `others` (each sorted).
name_group without(const name_group& group, std::initializer_list<const name_group*> others) {
  name_group kept;
  kept.reserve(group.size());
  for (std::string_view n : group) {
    bool elsewhere = false;
    for (const name_group* o : others) elsewhere = elsewhere || contains(*o, n);
    if (!elsewhere) kept.push_back(n);
  }
  return kept;
}

struct collector {
  collector(word_reader& w, const diag_sink& d) : words(w), diag(d) {}

  word_reader& words;
  const diag_sink& diag;
  blif_declared_names names;
  name_group table_words;  // every name of the `.names` lines, as met
  section at = section::before_model;
  // The names of the `.names` line being read (open until its first cover row or
  // the next keyword), then the names the tables define and those they read.
  name_group table_line;
  bool table_line_open = false;
  name_group table_defined;
  name_group table_read;

  // Keyword switches shared by the sections after the header.
  bool switch_section(std::string_view w) {
    static const struct {
      const char* keyword;
      section to;
      section last_from;  // the keyword switches in every section up to this one
    } switches[] = {
        {".inputs", section::inputs, section::header},
        {".outputs", section::outputs, section::inputs},
        {".names", section::tables, section::latch},
        {".latch", section::latch, section::tables},
        {".end", section::after_end, section::latch},
    };
    for (const auto& s : switches) {
      if (w == s.keyword && at >= section::header && at <= s.last_from) {
        close_table_line();
        at = s.to;
        table_line_open = s.to == section::tables;
        return true;
      }
    }
    return false;
  }

  // The last name of a `.names` line is the one its table defines; the others are read.
  void close_table_line() {
    if (!table_line.empty()) {
      table_defined.push_back(table_line.back());
      table_read.insert(table_read.end(), table_line.begin(), table_line.end() - 1);
    }
    table_line.clear();
    table_line_open = false;
  }

  void handle(std::string_view w) {
    if (at == section::before_model) {
      if (w == ".model") at = section::header;
      return;
    }
    if (at == section::after_end) {
      diag.note(blif_msg::preparsing_done);
      return;
    }
    if (switch_section(w)) return;
    switch (at) {
      case section::inputs: names.inputs.push_back(w); break;
      case section::outputs:
        names.outputs.push_back(w);
        names.line_of[w] = words.line();
        break;
      case section::tables:
        if (starts_cover_row(w)) {
          close_table_line();
        } else {
          table_words.push_back(w);
          if (table_line_open) table_line.push_back(w);
        }
        break;
      case section::latch: latch_line(w); break;
      default: break;  // the model name
    }
  }

  // A latch line: next-state name, current-state name, initial value. A line cut
  // short by the end of the text declares nothing; the grammar rejects it.
  void latch_line(std::string_view next) {
    std::string_view current;
    std::string_view value;
    at = section::tables;
    if (!words.next_name(current)) return;
    names.next_states.push_back(next);
    names.current_states.push_back(current);
    names.line_of[next] = words.line();
    names.line_of[current] = words.line();
    words.next_name(value);
  }

  // The groups sorted, and the locals: the names of the tables that are no input,
  // output or latch name. The `.inputs` and `.outputs` lines come before every
  // table, so the groups are complete when the tables are read.
  void finish() {
    close_table_line();
    sort_unique(names.inputs);
    sort_unique(names.outputs);
    sort_unique(table_words);
    name_group latch_names(names.current_states);
    latch_names.insert(latch_names.end(), names.next_states.begin(), names.next_states.end());
    sort_unique(latch_names);
    names.locals = without(table_words, {&names.inputs, &names.outputs, &latch_names});
    find_read_free_latch_inputs();
  }

  // Latch inputs that are no latch output, that no table defines, and that a table
  // reads or two latches share (inputs and outputs as latch inputs are errors).
  void find_read_free_latch_inputs() {
    name_group current(names.current_states);
    sort_unique(current);
    sort_unique(table_defined);
    sort_unique(table_read);
    name_group next(names.next_states);
    std::sort(next.begin(), next.end());
    name_group& found = names.read_free_latch_inputs;
    for (std::size_t k = 0; k < next.size(); ++k) {
      const std::string_view n = next[k];
      if (!found.empty() && found.back() == n) continue;
      const bool shared = k + 1 < next.size() && next[k + 1] == n;
      if (contains(current, n) || contains(table_defined, n)) continue;
      if (contains(names.inputs, n) || contains(names.outputs, n)) continue;
      if (shared || contains(table_read, n)) found.push_back(n);
    }
  }
};

}  // namespace

blif_declared_names collect_declarations(const std::string& text, const diag_sink& diag) {
  word_reader words(text);
  collector c(words, diag);
  // Like a stream read loop: a read that meets the end of the text leaves the last
  // word in place, and that word is handled once more.
  std::string_view word;
  for (;;) {
    bool got = words.next(word);
    if (got && word == "\\") {
      got = words.next_name(word);
      if (!got) break;  // a continuation mark ends the text
    }
    c.handle(word);
    if (!got || words.exhausted()) break;
  }
  c.finish();
  return std::move(c.names);
}

std::vector<blif_located_error> declaration_errors(const blif_declared_names& names) {
  std::vector<blif_located_error> errors;
  auto report = [&](const char* headline, std::string_view name) {
    const auto line = names.line_of.find(name);
    errors.push_back({line == names.line_of.end() ? 0 : line->second,
                      blif_msg::signal_error(headline, std::string(name))});
  };
  for (std::string_view n : names.inputs) {
    if (contains(names.outputs, n)) report(blif_msg::inputs_outputs_overlap, n);
  }
  if (!errors.empty()) return errors;
  std::unordered_set<std::string_view> seen;
  for (std::string_view n : names.current_states) {
    if (!seen.insert(n).second) {
      report(blif_msg::two_latches, n);
    } else if (contains(names.inputs, n)) {
      report(blif_msg::latch_output_is_input, n);
    }
  }
  return errors;
}

std::vector<std::string> name_strings(const std::vector<std::string_view>& group) {
  return std::vector<std::string>(group.begin(), group.end());
}

namespace {

// Fresh internal names: the base name, a suffix with a ".", and a number when that
// is taken. Most circuits need none, so the names of the file are only gathered
// when the first one is made.
class fresh_names {
 public:
  explicit fresh_names(const blif_declared_names& names) : names_(names) {}

  std::string make(std::string_view base, const char* suffix) {
    if (!gathered_) gather();
    const std::string stem = std::string(base) + suffix;
    std::string name = stem;
    for (int k = 2; taken_.count(name) != 0; ++k) name = stem + std::to_string(k);
    taken_.insert(name);
    return name;
  }

 private:
  void gather() {
    for (const name_group* g : {&names_.inputs, &names_.outputs, &names_.locals,
                                &names_.next_states, &names_.current_states}) {
      for (std::string_view n : *g) taken_.emplace(n);
    }
    gathered_ = true;
  }

  const blif_declared_names& names_;
  bool gathered_ = false;
  std::unordered_set<std::string> taken_;
};

}  // namespace

blif_layout plan_layout(const blif_declared_names& names) {
  blif_layout layout;
  fresh_names fresh(names);
  layout.locals = name_strings(names.locals);
  if (!names.read_free_latch_inputs.empty()) {
    layout.locals.insert(layout.locals.end(), names.read_free_latch_inputs.begin(),
                         names.read_free_latch_inputs.end());
    std::sort(layout.locals.begin(), layout.locals.end());
  }
  for (std::string_view cur : names.current_states) {
    std::string var(cur);
    if (contains(names.outputs, cur)) {
      var = fresh.make(cur, ".state");
      layout.buffers.emplace_back(std::string(cur), var);
    }
    layout.state_vars.push_back(var);
    layout.state_var_of.emplace(std::string(cur), var);
  }
  std::unordered_set<std::string_view> fed;
  for (std::string_view next : names.next_states) {
    std::string var(next);
    if (layout.state_var_of.count(var) != 0 || fed.count(next) != 0 ||
        contains(names.read_free_latch_inputs, next) || contains(names.inputs, next) ||
        contains(names.outputs, next)) {
      var = fresh.make(next, ".next");
      layout.buffers.emplace_back(var, std::string(next));
    }
    fed.insert(next);
    layout.next_state_vars.push_back(var);
  }
  return layout;
}
