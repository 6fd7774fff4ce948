// An explicit-state reference for the checks, independent of the BDD engine:
// its own reader of the accepted BLIF subset, its own evaluation of the
// tables, and brute-force enumeration of every reachable state and every
// valuation of the inputs and free signals.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace reference {

struct table {
  std::vector<std::string> names;  // fanins, then the defined signal
  std::vector<std::string> rows;   // one character per name: '0', '1' or '-'
};

constexpr int any_init = 2;  // a latch that may start with either value

struct latch {
  std::string next;
  std::string state;
  int init = 0;  // 0, 1 or any_init
};

struct circuit {
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::vector<latch> latches;
  std::vector<table> tables;
  // Signals that must all be 1 for a transition to count (invariant constraints).
  std::vector<std::string> constraints;
};

// Reads the subset: .model, .inputs, .outputs, .latch (init 0, 1, or 2 for either value),
// .names with cover rows, .end, "#" comments and "\" continuations. False with a message on
// anything else.
bool parse_blif(const std::string& text, circuit& out, std::string& error);

constexpr int no_value = -1;  // value of an output that no table defines

// What the transitions reachable from the initial state give one output.
struct output_summary {
  bool seen_one = false;
  bool seen_zero = false;
  bool seen_no_value = false;
  bool always_true() const { return !seen_zero && !seen_no_value; }
  bool always_false() const { return !seen_one && !seen_no_value; }
  bool exists_true() const { return seen_one; }
  bool exists_false() const { return seen_zero; }
};

// One transition: the values of every signal under one state and one
// valuation of the inputs and free signals, and the possible next states. Only
// valuations under which every constraint is 1 make a transition.
struct transition {
  std::map<std::string, int> values;  // every signal with a value
  std::vector<std::uint32_t> next_states;
};

class machine {
 public:
  explicit machine(const circuit& c);

  const std::vector<std::string>& outputs() const { return c.outputs; }
  // The initial state with every latch that may start either way at 0, and every initial state.
  std::uint32_t initial_state() const { return initials.front(); }
  const std::vector<std::uint32_t>& initial_states() const { return initials; }
  // Inputs and free signals (signals read but defined by no table), with the
  // latch inputs that no table defines: each is free in every step.
  const std::vector<std::string>& free_variables() const { return free_vars; }

  std::vector<transition> transitions_from(std::uint32_t state) const;
  const std::set<std::uint32_t>& reachable() const { return reachable_states; }
  output_summary summary(const std::string& output) const;
  int output_value(const transition& t, const std::string& output) const;

  // Number of paths without a repeated state that the exhaustive checks expand,
  // counting every transition separately, from every initial state; stops counting at `cap`.
  long simple_path_bound(long cap) const;

 private:
  int eval_signal(const std::string& name, std::map<std::string, int>& values) const;
  void explore();

  circuit c;
  std::map<std::string, const table*> definition;
  std::vector<std::string> free_vars;
  std::vector<std::uint32_t> initials;
  std::set<std::uint32_t> reachable_states;
  std::map<std::string, output_summary> summaries;
};

// A PATH block of a result file: the input condition and the outputs of every
// step, each a sum of products of (name, value) literals.
using product = std::vector<std::pair<std::string, int>>;
using sum_of_products = std::vector<product>;
struct path_step {
  sum_of_products condition;
  product outputs;  // empty when nothing is shown
};
using path = std::vector<path_step>;

// The PATH blocks of a result file, in order.
std::vector<path> read_paths(const std::string& report);

// Replays a path from the initial states. `forward` paths show the value of
// every output fixed in the step (positive and negative literals); exhaustive
// paths show the outputs that are 1. Every step must apply to some state
// reached so far, and every valuation it covers must give the outputs shown.
// In the last step every covered valuation must give `output` one of `accepted`.
// Returns an empty string on success, otherwise what went wrong.
std::string replay(const machine& m, const path& p, bool forward, const std::string& output,
                   const std::set<int>& accepted);

}  // namespace reference
