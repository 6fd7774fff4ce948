#include "blif/blif_prepass.h"

#include <algorithm>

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
// comes back as the single mark "\".
class word_reader {
 public:
  explicit word_reader(const std::string& text) : text_(text) {}

  // Next word into `word`; false, leaving `word` as it was, at the end of the text.
  bool next(std::string& word) {
    skip_blanks_and_comments();
    if (pos_ >= text_.size()) return false;
    word_line_ = line_;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !is_blank(text_[pos_]) && text_[pos_] != '#') ++pos_;
    word.assign(text_, start, pos_ - start);
    const std::size_t kept = word.find_last_not_of('\\');
    word = kept == std::string::npos ? "\\" : word.substr(0, kept + 1);
    return true;
  }

  // Next word, stepping over continuation marks.
  bool next_name(std::string& word) {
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

  const std::string& text_;
  std::size_t pos_ = 0;
  long line_ = 1;
  long word_line_ = 1;
};

bool starts_cover_row(const std::string& word) {
  return !word.empty() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '-');
}

bool contains(const std::set<std::string>& s, const std::string& name) {
  return s.count(name) != 0;
}

struct collector {
  word_reader& words;
  const diag_sink& diag;
  blif_declared_names names;
  std::set<std::string> current_set;
  section at = section::before_model;

  // Keyword switches shared by the sections after the header.
  bool switch_section(const std::string& w) {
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
        at = s.to;
        return true;
      }
    }
    return false;
  }

  void handle(const std::string& w) {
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
      case section::inputs: names.inputs.insert(w); break;
      case section::outputs: declare(names.outputs, w); break;
      case section::tables: table_word(w); break;
      case section::latch: latch_line(w); break;
      default: break;  // the model name
    }
  }

  void declare(std::set<std::string>& group, const std::string& w) {
    group.insert(w);
    names.line_of[w] = words.line();
  }

  void table_word(const std::string& w) {
    if (starts_cover_row(w)) return;
    if (contains(names.inputs, w) || contains(names.outputs, w) || contains(current_set, w)) {
      return;
    }
    names.locals.insert(w);
  }

  // A latch line: next-state name, current-state name, initial value. A line cut
  // short by the end of the text declares nothing; the grammar rejects it.
  void latch_line(const std::string& next) {
    std::string current;
    std::string value;
    at = section::tables;
    if (!words.next_name(current)) return;
    names.next_states.push_back(next);
    names.current_states.push_back(current);
    names.line_of[next] = words.line();
    names.line_of[current] = words.line();
    current_set.insert(current);
    words.next_name(value);
  }
};

}  // namespace

blif_declared_names collect_declarations(const std::string& text, const diag_sink& diag) {
  word_reader words(text);
  collector c{words, diag, {}, {}, section::before_model};
  // Like a stream read loop: a read that meets the end of the text leaves the last
  // word in place, and that word is handled once more.
  std::string word;
  for (;;) {
    bool got = words.next(word);
    if (got && word == "\\") {
      got = words.next_name(word);
      if (!got) break;  // a continuation mark ends the text
    }
    c.handle(word);
    if (!got || words.exhausted()) break;
  }
  for (const auto& n : c.names.current_states) c.names.locals.erase(n);
  for (const auto& n : c.names.next_states) c.names.locals.erase(n);
  return std::move(c.names);
}

std::vector<blif_located_error> declaration_errors(const blif_declared_names& names) {
  std::vector<blif_located_error> errors;
  auto report = [&](const char* headline, const std::string& name) {
    const auto line = names.line_of.find(name);
    errors.push_back({line == names.line_of.end() ? 0 : line->second,
                      blif_msg::signal_error(headline, name)});
  };
  for (const auto& n : names.inputs) {
    if (contains(names.outputs, n)) report(blif_msg::inputs_outputs_overlap, n);
  }
  if (!errors.empty()) return errors;
  for (const auto& n : names.next_states) {
    if (contains(names.inputs, n) || contains(names.outputs, n)) {
      report(blif_msg::next_state_overlap, n);
    }
  }
  std::set<std::string> seen;
  for (const auto& n : names.current_states) {
    if (!seen.insert(n).second) {
      report(blif_msg::two_latches, n);
    } else if (contains(names.inputs, n)) {
      report(blif_msg::latch_output_is_input, n);
    }
  }
  return errors;
}

namespace {

// Fresh internal names: the base name, a suffix with a ".", and a number when that
// is taken. Most circuits need none, so the names of the file are only gathered
// when the first one is made.
class fresh_names {
 public:
  explicit fresh_names(const blif_declared_names& names) : names_(names) {}

  std::string make(const std::string& base, const char* suffix) {
    if (!gathered_) gather();
    std::string name = base + suffix;
    for (int k = 2; contains(taken_, name); ++k) name = base + suffix + std::to_string(k);
    taken_.insert(name);
    return name;
  }

 private:
  void gather() {
    taken_.insert(names_.inputs.begin(), names_.inputs.end());
    taken_.insert(names_.outputs.begin(), names_.outputs.end());
    taken_.insert(names_.locals.begin(), names_.locals.end());
    taken_.insert(names_.next_states.begin(), names_.next_states.end());
    taken_.insert(names_.current_states.begin(), names_.current_states.end());
    gathered_ = true;
  }

  const blif_declared_names& names_;
  bool gathered_ = false;
  std::set<std::string> taken_;
};

}  // namespace

blif_layout plan_layout(const blif_declared_names& names) {
  blif_layout layout;
  fresh_names fresh(names);
  for (const auto& cur : names.current_states) {
    std::string var = cur;
    if (contains(names.outputs, cur)) {
      var = fresh.make(cur, ".state");
      layout.buffers.emplace_back(cur, var);
    }
    layout.state_vars.push_back(var);
    layout.state_var_of.emplace(cur, var);
  }
  std::set<std::string> fed;
  for (const auto& next : names.next_states) {
    std::string var = next;
    if (layout.state_var_of.count(next) != 0 || contains(fed, next)) {
      var = fresh.make(next, ".next");
      layout.buffers.emplace_back(var, next);
    }
    fed.insert(next);
    layout.next_state_vars.push_back(var);
  }
  return layout;
}
