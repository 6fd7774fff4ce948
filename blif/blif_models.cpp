/*
 * Turns a BLIF text into a list of models, each with its ports and its statements in text order,
 * in one pass over the logical lines. The pass remembers the current model, the table still taking
 * rows and whether `.end` was seen, and these decide what a line means. Refusals go through one
 * shared object that reports the first and drops the rest. Reading goes on after a refusal, so the
 * caller must ask that object before using the result.
 */
#include "blif/blif_models.h"

#include <set>
#include <string_view>

#include "blif/blif_lines.h"
#include "blif/blif_messages.h"

void blif_refusal::operator()(long line, const char* headline, const std::string& found,
                              const char* advice) {
  with_text(line, blif_msg::construct_error(headline, found, advice));
}

void blif_refusal::with_text(long line, const std::string& message) {
  // One mistake often makes later lines unreadable too, so only the first refusal reaches the
  // user. The flag stays set for the life of the object.
  if (refused_) return;
  refused_ = true;
  diag_.alert_at(file_name_ + ":" + std::to_string(line) + ":", message);
}

// Lines that carry timing or annotations: skipped.
bool blif_skipped_keyword(const std::string& key) {
  // Built on the first call and kept. Both the reader and the check for the core form ask this
  // set, so a keyword added here also makes a text need rewriting.
  static const std::set<std::string> keys = {
      ".attr", ".cname", ".param", ".wire_load_slope", ".wire", ".area", ".delay",
      ".input_arrival", ".output_required", ".input_drive", ".output_load",
      ".max_input_load", ".default_input_arrival", ".default_output_required",
      ".default_input_drive", ".default_output_load", ".default_max_input_load",
      ".clock", ".search", ".gateinit"};
  return keys.count(key) != 0;
}

namespace {

// Puts one blank between words whatever the text had, so a row or message spread over continued
// lines comes out as one line without its comments.
std::string joined(const std::vector<std::string_view>& words) {
  std::string s;
  for (std::string_view w : words) {
    if (!s.empty()) s += ' ';
    s.append(w.data(), w.size());
  }
  return s;
}

// Holds references to the result and the refusal, both of which must outlive it.
class model_reader {
 public:
  model_reader(blif_model_file& file, blif_refusal& refuse) : file_(file), refuse_(refuse) {}

  void read(const std::string& text) {
    blif_line_reader lines(text);
    std::vector<std::string_view> words;
    long line = 0;
    // Both pointers lead into vectors that may move their elements when they grow. They stay valid
    // because `current` is set again after each new model, and `open_table` is cleared before
    // another statement is added.
    blif_model* current = nullptr;
    blif_statement* open_table = nullptr;
    bool after_end = false;
    while (lines.next(words, line)) {
      // Done before any line is sorted out, so the set also has keywords, cover rows and words
      // outside the models. Each view is copied into a string of its own.
      for (std::string_view w : words) file_.words.emplace(w);
      const std::string key(words[0]);
      if (key[0] != '.') {
        if (open_table != nullptr) {
          open_table->rows.push_back({joined(words), line});
        } else if (current == nullptr || after_end) {
          continue;  // before the first model or after an `.end`: not part of a circuit
        } else {
          refuse_(line, blif_msg::unknown_construct, joined(words),
                 blif_msg::unknown_construct_advice);
        }
        continue;
      }
      // Any line starting with a dot closes the table, even a skipped one such as `.attr`; a row
      // after it is refused.
      open_table = nullptr;
      if (key == ".model") {
        file_.models.emplace_back();
        current = &file_.models.back();
        // A `.model` without a name is accepted and gets an empty one.
        current->name = words.size() > 1 ? std::string(words[1]) : std::string();
        current->line = line;
        after_end = false;
        continue;
      }
      // Outside a model only `.exdc` is refused; other keywords are passed over until the next
      // `.model`.
      if (current == nullptr || after_end) {
        if (key == ".exdc") refuse_(line, blif_msg::exdc_section, key, blif_msg::exdc_advice);
        continue;
      }
      if (key == ".end") {
        after_end = true;
      } else if (key == ".inputs" || key == ".outputs") {
        // Further `.inputs` or `.outputs` lines add to the same list, each name with its own line.
        auto& group = key == ".inputs" ? current->inputs : current->outputs;
        for (std::size_t k = 1; k < words.size(); ++k) group.push_back({std::string(words[k]), line});
      } else if (key == ".names") {
        current->body.emplace_back();
        open_table = &current->body.back();
        open_table->line = line;
        // The kind is left at its default, table. A bare `.names` gives an empty list of names.
        open_table->words.assign(words.begin() + 1, words.end());
      } else if (key == ".latch") {
        read_latch(*current, words, line);
      } else if (key == ".subckt" || key == ".gate") {
        read_instance(*current, words, line);
      } else if (key == ".conn" && words.size() == 3) {
        // A `.conn` with another number of words does not get here; it ends in the last branch as
        // an unknown construct.
        blif_statement s;
        s.kind = blif_statement::connection;
        s.line = line;
        s.words = {std::string(words[1]), std::string(words[2])};
        current->body.push_back(std::move(s));
      } else if (key == ".exdc") {
        refuse_(line, blif_msg::exdc_section, key, blif_msg::exdc_advice);
      } else if (blif_skipped_keyword(key)) {
        auto& note = file_.skipped[key];
        if (note.first++ == 0) note.second = line;
      } else {
        refuse_(line, blif_msg::unknown_construct, key, blif_msg::unknown_construct_advice);
      }
    }
    if (file_.models.empty()) {
      refuse_(1, blif_msg::unknown_construct, "no .model", blif_msg::unknown_construct_advice);
    }
  }

 private:
  void read_latch(blif_model& m, const std::vector<std::string_view>& words, long line) {
    blif_statement s;
    s.kind = blif_statement::latch;
    s.line = line;
    s.shown = joined(words);
    // Counts the words after `.latch`: 2 is input and output, 3 adds an initial value, 4 adds type
    // and clock instead, 5 has all of them.
    const std::size_t n = words.size() - 1;
    std::string init;
    if (n >= 4) {
      s.type = std::string(words[3]);
      s.control = std::string(words[4]);
    } else if (n == 3) {
      init = std::string(words[3]);
    }
    if (n == 5) init = std::string(words[5]);
    // The length test catches `.latch d q re`, where a type without its clock would be taken for
    // the initial value.
    if (n < 2 || n > 5 || (n == 3 && init.size() != 1) ) {
      refuse_(line, blif_msg::bad_latch_line, s.shown, blif_msg::bad_latch_advice);
      return;
    }
    // Known but unsupported types are tested before the general type check, so that they get their
    // own advice.
    if (s.type == "ah" || s.type == "al") {
      refuse_(line, blif_msg::level_latch, s.shown, blif_msg::level_latch_advice);
      return;
    }
    if (s.type == "as") {
      refuse_(line, blif_msg::asynchronous_latch, s.shown, blif_msg::asynchronous_advice);
      return;
    }
    if (n >= 4 && s.type != "re" && s.type != "fe") {
      refuse_(line, blif_msg::bad_latch_line, s.shown, blif_msg::bad_latch_advice);
      return;
    }
    // `NIL` stands for no clock, which the statement stores as an empty control.
    if (s.control == "NIL") s.control.clear();
    // No value, 2 and 3 all become 2, either value.
    if (init.empty() || init == "2" || init == "3") {
      s.init = 2;
    } else if (init == "0" || init == "1") {
      s.init = init == "1";
    } else {
      refuse_(line, blif_msg::bad_latch_line, s.shown, blif_msg::bad_latch_advice);
      return;
    }
    s.words = {std::string(words[1]), std::string(words[2])};
    m.body.push_back(std::move(s));
  }

  void read_instance(blif_model& m, const std::vector<std::string_view>& words, long line) {
    blif_statement s;
    s.kind = blif_statement::instance;
    s.line = line;
    s.shown = joined(words);
    if (words.size() < 2) {
      refuse_(line, blif_msg::unknown_model, s.shown, blif_msg::unknown_model_advice);
      return;
    }
    s.words = {std::string(words[1])};
    for (std::size_t k = 2; k < words.size(); ++k) {
      // Splits at the first `=`, so `a=b=c` connects formal `a` to actual `b=c`.
      const std::size_t eq = words[k].find('=');
      if (eq == std::string_view::npos || eq == 0 || eq + 1 == words[k].size()) {
        refuse_(line, blif_msg::bad_pin, std::string(words[k]), blif_msg::bad_pin_advice);
        return;
      }
      s.pins.emplace_back(std::string(words[k].substr(0, eq)),
                          std::string(words[k].substr(eq + 1)));
    }
    m.body.push_back(std::move(s));
  }

  blif_model_file& file_;
  blif_refusal& refuse_;
};


}  // namespace

// Returns whatever was collected, even after a refusal.
blif_model_file read_blif_models(const std::string& text, blif_refusal& refuse) {
  blif_model_file file;
  model_reader(file, refuse).read(text);
  return file;
}
