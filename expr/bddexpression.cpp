// One equation of the forest: construction, copy, dependencies and text form.
#include <utility>

#include "expr/bddexpression.h"

Bddexpression::Bddexpression(std::string name_, Bddexpressionwood* wood_, bdd var, bdd exp,
                             long early)
    : wood(wood_), name(std::move(name_)), early_date(early) {
  if (wood == nullptr) return;  // abstract: no handles
  abstraction = 0;
  bddvar = var;
  bddexp = exp;
  // Needs bddexp and abstraction set first: the support is read from the one and skipped when the
  // other is nonzero.
  build_normal_dependances();
}

Bddexpression::Bddexpression(Bddexpressionwood* wood_, Bddexpression& src)
    : wood(wood_),
      name(src.name),
      expdef(src.expdef),
      w(src.w),
      dependances(src.dependances),
      early_date(src.early_date),
      usertype(src.usertype) {
  // Without a target manager the copy stays abstract with unbound handles, and keeps the
  // dependances copied from src.
  if (wood == nullptr || wood->manager == nullptr) return;
  abstraction = src.abstraction;
  bddpp_manager* target = wood->manager;
  bddpp_manager* source = src.wood != nullptr ? src.wood->manager : nullptr;
  // Within one manager the translation is the identity, so the handles are simply shared.
  auto translate = [&](const bdd& f) {
    // An unbound handle stays unbound, as does any handle whose source has no manager to read it
    // from.
    if (!f.is_bound() || source == nullptr) return bdd();
    return target == source ? f : Bdd_isomorphe(target, source, f);
  };
  bddvar = translate(src.bddvar);
  if (abstraction == 0) bddexp = translate(src.bddexp);
  // Replaces the copied list by the support of the translated function; an abstract equation keeps
  // the copied one.
  build_normal_dependances();
}

void Bddexpression::internal_build_dependances() {
  if (abstraction != 0) return;
  dependances = wood->manager->indices_depend_on(bddexp);
}

void Bddexpression::build_normal_dependances() {
  if (wood == nullptr) return;
  // May grow the forest's tables and refresh the equations registered there; this one is not
  // registered yet, so its own list is built next.
  wood->update_bdd_vars();
  internal_build_dependances();
}

std::set<long> Bddexpression::set_of_index_used_variables() const {
  std::set<long> used(dependances.begin(), dependances.end());
  if (wood != nullptr && bddvar.is_bound()) {
    long i = wood->manager->Bdd_if_index(bddvar);
    // The set absorbs a signal that reads itself: dependances {2,5} with own variable 3 give
    // {2,3,5}, with own variable 5 just {2,5}.
    if (i >= 0) used.insert(i);
  }
  return used;
}

std::ostream& operator<<(std::ostream& os, const Bddexpression& e) {
  os << "(" << static_cast<const void*>(&e) << ") <" << e.name << "> "
     << "[type:" << e.usertype << "]";
  if (e.wood == nullptr) {
    if (e.abstraction != 0) os << "- = " << e.expdef << "()";
    return os;
  }
  bddpp_manager* m = e.wood->manager;
  // Without a manager neither the variable's name nor the function can be printed, so placeholders
  // stand in for them.
  if (m == nullptr) {
    os << "- = ";
    if (e.abstraction != 0)
      os << e.expdef << "()";
    else
      os << "--";
  } else {
    os << (e.bddvar.is_bound() ? m->Name_var_by_bdd(e.bddvar) : std::string("-")) << " = ";
    if (e.bddexp.is_bound()) {
      m->Print_sop(" + ", " * ", "!", "", os, e.bddexp, 1);
      if (e.abstraction != 0) os << "warning ABSTRACTION by " << e.expdef << "()!";
    } else if (e.abstraction != 0) {
      os << e.expdef << "()";
    } else {
      os << "--";
    }
  }
  os << "  weight: " << e.w << " usertype: " << e.usertype;
  return os;
}
