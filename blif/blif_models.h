// The models of a BLIF text as tools write it, statement by statement, before they
// are flattened into one circuit (blif_flatten.h). Reading refuses, with the line
// and what to do, the constructs no circuit can be made of: `.exdc`,
// level-sensitive and asynchronous latches, malformed latch and `.subckt` lines,
// unknown keywords.
#pragma once

#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "diag/diag_sink.h"

struct blif_located {
  std::string text;
  long line;
};

struct blif_statement {
  enum kind_t { table, latch, instance, connection } kind = table;
  long line = 0;
  // A table's names (the defined one last); a latch's input and output; an
  // instance's model or cell; a connection's source and copy.
  std::vector<std::string> words;
  std::vector<blif_located> rows;  // cover rows of a table
  std::string type;                // latch: re, fe or empty
  std::string control;             // latch: its clock, or empty
  int init = 2;                    // latch: 0, 1 or 2 (either value)
  std::vector<std::pair<std::string, std::string>> pins;  // instance: formal, actual
  std::string shown;               // the line as written, for messages
};

struct blif_model {
  std::string name;
  long line = 0;
  std::vector<blif_located> inputs;
  std::vector<blif_located> outputs;
  std::vector<blif_statement> body;
};

// Reports the first refusal of a read, located in its file; later ones are dropped.
class blif_refusal {
 public:
  blif_refusal(const std::string& file_name, const diag_sink& diag)
      : file_name_(file_name), diag_(diag) {}
  void operator()(long line, const char* headline, const std::string& found, const char* advice);
  void with_text(long line, const std::string& message);
  bool refused() const { return refused_; }

 private:
  const std::string& file_name_;
  const diag_sink& diag_;
  bool refused_ = false;
};

struct blif_model_file {
  std::vector<blif_model> models;  // the first is the circuit
  std::unordered_set<std::string> words;  // every word of the text
  // Skipped lines (timing, annotations): keyword -> count and first line.
  std::map<std::string, std::pair<long, long>> skipped;
};

// True for the keywords of lines that are skipped (`.attr`, `.cname`, timing, ...).
bool blif_skipped_keyword(const std::string& key);

// The models of `text`; after a refusal (reported through `refuse`) they are incomplete.
blif_model_file read_blif_models(const std::string& text, blif_refusal& refuse);
