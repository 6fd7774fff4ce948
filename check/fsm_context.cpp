/*
 * Builds, prints and caches text for exploration paths held as shared chains of steps.
 * define_manager comes first, then add_state for the initial state, then add_trans for each
 * transition. Both appends replace the last step and OR the new state into the reached set that
 * the membership test reads. Printing walks the chain from its start.
 */
#include "check/fsm_context.h"

#include <string>

#include "bdd/bdd_cube_walk.h"

namespace {

// The words the result file uses for a sum of products.
const char* const path_or = " or ";
const char* const path_and = " and ";
const char* const path_not = "not ";
const char* const path_not_close = "";
constexpr int path_sop_mode = 1;  // greedy prime cover: short, readable products

void end_line(std::ostream& os) { os << '\n' << std::flush; }

}  // namespace

void append_path_text(bddpp_manager* m, const bdd& f, std::string& out) {
  // The conditions and outputs of a path are cubes, whose cover is the cube itself.
  if (Append_cube_text(f, path_and, path_not, path_not_close, out)) return;
  out += m->Print_sop_to_String_pref_suff(path_or, path_and, path_not, path_not_close, f, "", "",
                                          path_sop_mode);
}

void append_transition_line(bddpp_manager* m, const bdd& input, const bdd& output,
                            std::string& out) {
  out += "- ";
  append_path_text(m, input, out);
  out += "  ---> ";
  // A constant 0 output leaves the right side empty, so input a gives "- a  --->  ::".
  if (!m->Bdd_is_tautology(output, 0)) append_path_text(m, output, out);
  out += " ::";
}

const std::string& path_text_memo::line(bddpp_manager* m, const path_ptr& step) {
  auto found = lines.find(step.get());
  if (found != lines.end()) return found->second.second;
  std::string text;
  append_transition_line(m, *step, text);
  // The map entry holds the step itself, so its address, the key, cannot be reused by another
  // step. The returned reference survives later insertions.
  return lines.emplace(step.get(), std::make_pair(step, std::move(text))).first->second.second;
}

void FSM_context::define_manager(bddpp_manager* m) {
  manager = m;
  reached = m->Bdd_zero();
}

void FSM_context::add_state(bdd s) {
  last = last ? next_step(last, bdd(), bdd(), s) : first_step(s);
  reached = manager->Bdd_or(reached, s);
}

void FSM_context::add_trans(bdd input, bdd output, bdd state) {
  // Needs an earlier add_state: print takes the first step as the initial state and shows no
  // transition for it.
  last = next_step(last, input, output, state);
  reached = manager->Bdd_or(reached, state);
}

bdd FSM_context::last_state() const { return last->state; }

// Tests against the union, so several steps may cover s together.
int FSM_context::state_already_fund(bdd s) { return Bdd_cube_imply(*manager, s, reached); }

std::ostream& FSM_context::print(std::ostream& os, int show_states) {
  if (manager == nullptr) {
    os << "empty context ...";
    end_line(os);
    return os;
  }
  const std::vector<const path_step*> steps = steps_from_start(last.get());
  std::string text;
  if (show_states != 0 && !steps.empty()) {
    text = "initial state: ";
    append_path_text(manager, steps.front()->state, text);
    os << text;
    end_line(os);
  }
  for (std::size_t k = 1; k < steps.size(); ++k) {
    if (!steps[k]->input.is_bound()) continue;  // a second add_state: no transition
    text.clear();
    append_transition_line(manager, *steps[k], text);
    if (show_states != 0) {
      text += " with new state: ";
      // Reads the state, so it must not have been released after expansion.
      append_path_text(manager, steps[k]->state, text);
    }
    os << text;
    end_line(os);
  }
  return os;
}
