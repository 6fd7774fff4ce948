#include "blif/blif_normalize.h"

#include <string_view>
#include <unordered_set>

#include "blif/blif_flatten.h"
#include "blif/blif_lines.h"
#include "blif/blif_models.h"

namespace {

bool latch_type(std::string_view w) {
  return w == "re" || w == "fe" || w == "ah" || w == "al" || w == "as";
}

// True when the text holds none of the constructs the rewriting handles, so the
// grammar reads it as it is (and refuses it as before when it is no circuit).
bool core_form(const std::string& text) {
  blif_line_reader lines(text);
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
      if (words.size() < 3) continue;  // malformed: the grammar says what it lacks
      if (words.size() == 3) return false;  // no initial value
      if (words.size() >= 5 && latch_type(words[3])) return false;
      defined.push_back(words[2]);
    } else if (key == ".subckt" || key == ".gate" || key == ".conn" || key == ".exdc" ||
               blif_skipped_keyword(std::string(key))) {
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

void write_notes(const blif_model_file& file, std::ostream& log) {
  for (const auto& [key, note] : file.skipped) {
    log << "note: " << note.first << (note.first == 1 ? " line " : " lines ") << key
        << " skipped (timing or annotation), the first at line " << note.second << '\n';
  }
}

}  // namespace

blif_normal_text normalize_blif(const std::string& text, const std::string& file_name,
                                std::ostream& log, const diag_sink& diag) {
  blif_normal_text result;
  if (core_form(text)) return result;
  result.rewritten = true;
  blif_refusal refuse(file_name, diag);
  blif_model_file file = read_blif_models(text, refuse);
  blif_flat_text flat;
  if (!refuse.refused()) flat = flatten_blif_models(file, refuse);
  result.refused = refuse.refused();
  if (result.refused) return result;
  write_notes(file, log);
  result.text = std::move(flat.text);
  result.origin = std::move(flat.origin);
  return result;
}
