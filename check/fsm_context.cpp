#include "check/fsm_context.h"

#include <iterator>
#include <string>

namespace {

// The words the result file uses for a sum of products.
const char* const path_or = " or ";
const char* const path_and = " and ";
const char* const path_not = "not ";
const char* const path_not_close = "";
constexpr int path_sop_mode = 1;  // greedy prime cover: short, readable products

void end_line(std::ostream& os) { os << '\n' << std::flush; }

std::string render(bddpp_manager* m, const bdd& f) {
  return m->Print_sop_to_String_pref_suff(path_or, path_and, path_not, path_not_close, f, "", "",
                                          path_sop_mode);
}

}  // namespace

const std::string& path_text_memo::text(bddpp_manager* m, const bdd& f) {
  auto key = std::make_pair(static_cast<const bdd_node*>(f.node), f.link_type);
  auto found = texts.find(key);
  if (found == texts.end()) found = texts.emplace(key, std::make_pair(f, render(m, f))).first;
  return found->second.second;
}

void FSM_context::define_manager(bddpp_manager* m) {
  manager = m;
  reached = m->Bdd_zero();
}

void FSM_context::add_state(bdd s) {
  states.push_back(s);
  reached = manager->Bdd_or(reached, s);
}

void FSM_context::add_trans(bdd input, bdd output, bdd state) {
  inputs.push_back(input);
  outputs.push_back(output);
  states.push_back(state);
  reached = manager->Bdd_or(reached, state);
}

bdd FSM_context::last_state() const { return states.back(); }

int FSM_context::state_already_fund(bdd s) { return manager->Bdd_imply(s, reached); }

std::ostream& FSM_context::print(std::ostream& os, int show_states, path_text_memo* memo) {
  if (manager == nullptr) {
    os << "empty context ...";
    end_line(os);
    return os;
  }
  auto render = [&](const bdd& f) {
    if (memo != nullptr)
      os << memo->text(manager, f);
    else
      manager->Print_sop(path_or, path_and, path_not, path_not_close, os, f, path_sop_mode);
  };
  if (show_states != 0 && !states.empty()) {
    os << "initial state: ";
    render(states.front());
    end_line(os);
  }
  auto next_state = states.empty() ? states.end() : std::next(states.begin());
  auto input = inputs.begin();
  auto output = outputs.begin();
  for (; next_state != states.end() && input != inputs.end() && output != outputs.end();
       ++next_state, ++input, ++output) {
    os << "- ";
    render(*input);
    os << "  ---> ";
    if (!manager->Bdd_is_tautology(*output, 0)) render(*output);
    os << " ::";
    if (show_states != 0) {
      os << " with new state: ";
      render(*next_state);
    }
    end_line(os);
  }
  return os;
}
