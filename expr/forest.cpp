// The forest's tables: construction, copy, variable declaration, registration of equations
// and the dependency and reader sets.
#include <algorithm>
#include <sstream>

#include "expr/bddexpression.h"

namespace {

// Tables grow by doubling; past this many entries the indices no longer fit the engine.
constexpr long max_table_capacity = (1L << 29) - 1;

// Prints {1,4,7}, or {} for an empty set: the separator is empty until the first element is out.
void write_set(std::ostream& os, const std::set<long>& s) {
  os << "{";
  const char* sep = "";
  for (long v : s) {
    os << sep << v;
    sep = ",";
  }
  os << "}";
}

// The smallest doubling of `capacity` that holds `needed` entries; past the engine's limit
// the process ends, as no index could be represented any more.
int doubled_capacity(int capacity, int needed, const char* owner, const diag_sink& diag) {
  // Needs a capacity of at least 1, since zero would double forever. From 1, a need of 5 goes
  // through 2 and 4 to 8.
  while (capacity < needed) {
    // Tested before doubling, so 2^28 may still become 2^29 but no further; the product therefore
    // always fits an int.
    if (capacity > max_table_capacity) {
      diag.fatal("in ", owner, ": Nb bdd vars reached!\nprogram aborted ...");
    }
    capacity *= 2;
  }
  return capacity;
}

void learn_error(const diag_sink& diag, const char* what) {
  diag.error("INTERNAL ERROR in Bddexpressionwood::learn_expression():\n", what, "\n");
}

}  // namespace

Bddexpressionwood::Bddexpressionwood(bddpp_manager* m) : manager(m) {
  // With no manager the forest covers no variable and its tables keep their initial length of 1.
  nb_bdd_vars = m != nullptr ? static_cast<int>(m->Variables_number()) : 0;
  grow_tables(doubled_capacity(capacity, nb_bdd_vars, "Bddexpression", diagnostics()));
}

Bddexpressionwood::Bddexpressionwood(Bddexpressionwood* src)
    : manager(src->manager), nb_level(src->nb_level), exp_indexes(src->exp_indexes) {
  // Set before any equation is copied: each Bddexpression constructor calls update_bdd_vars on
  // this half-built forest, which must find nothing to grow.
  nb_bdd_vars = manager != nullptr ? static_cast<int>(manager->Variables_number()) : 0;
  // The manager may have grown since the source was last sized.
  grow_tables(doubled_capacity(src->capacity, nb_bdd_vars, "Bddexpressionwood", diagnostics()));
  for (int i = 0; i < nb_bdd_vars && i < src->nb_bdd_vars; ++i) {
    if (src->exp_table[i] != nullptr)
      exp_table[i] = std::make_unique<Bddexpression>(this, *src->exp_table[i]);
    // Both forests share one manager, so the variable indices mean the same in each and the reader
    // lists can be copied as they are.
    readers[i] = src->readers[i];
    late_dates[i] = src->late_dates[i];
  }
}

Bddexpressionwood::~Bddexpressionwood() = default;

// Keeps the three tables at one common length. Resizing may move them, so a reference to an entry
// must not be held across this call.
void Bddexpressionwood::grow_tables(int new_capacity) {
  capacity = new_capacity;
  exp_table.resize(capacity);
  readers.resize(capacity);
  late_dates.resize(capacity, 0);
}

void Bddexpressionwood::New_vars_last(const std::vector<std::string>& names) {
  // The manager declares the whole list first, so the forest's tables are grown once rather than
  // once per name.
  manager->New_vars_last(names);
  update_bdd_vars();
}

bdd Bddexpressionwood::New_var_last(const std::string& name) {
  bdd v = manager->New_var_last(name);
  update_bdd_vars();
  return v;
}

void Bddexpressionwood::reserve_vars(int total) {
  manager->Reserve_vars(total);
  if (total <= capacity) return;
  doubled_capacity(capacity, total, "Bddexpressionwood", diagnostics());  // checks the limit
  // Takes exactly `total` entries, not the doubled size: from capacity 1, a total of 1000 gives
  // 1000 and not 1024. nb_bdd_vars is unchanged until the variables are declared.
  grow_tables(total);
}

void Bddexpressionwood::update_bdd_vars() {
  int n = static_cast<int>(manager->Variables_number());
  if (n <= nb_bdd_vars) return;
  if (n > capacity) {
    grow_tables(doubled_capacity(capacity, n, "Bddexpressionwood", diagnostics()));
    for (int i = 0; i < nb_bdd_vars; ++i)
      if (exp_table[i] != nullptr) exp_table[i]->internal_build_dependances();
  }
  // From the old count on, entries start with no equation, no readers and date 0; nb_bdd_vars
  // moves last because both loops rely on its old value.
  for (int i = nb_bdd_vars; i < n; ++i) {
    exp_table[i].reset();
    readers[i].clear();
    late_dates[i] = 0;
  }
  nb_bdd_vars = n;
}

Bddexpression* Bddexpressionwood::define(const std::string& name, bdd var, bdd exp, long early,
                                         long late) {
  // The constructor already brings the tables up to the manager's size and computes the support
  // that registration needs.
  auto made = std::make_unique<Bddexpression>(name, this, var, exp, early);
  Bddexpression* e = made.get();
  learn_expression(std::move(made));
  // learn_expression has reported an unbound variable already; asking again would repeat it.
  const long i = var.is_bound() ? manager->Bdd_if_index(var) : -1;
  // equation(-1) is null, so an unbound variable ends here too.
  if (equation(i) != e) return nullptr;  // refused and reported: nothing was kept
  // Written after registration, so the late date does not enter nb_level here.
  late_dates[i] = static_cast<int>(late);
  return e;
}

void Bddexpressionwood::learn_expression(std::unique_ptr<Bddexpression> e) {
  if (e == nullptr) {
    learn_error(diagnostics(), "no expression !!!");
    return;
  }
  // The handle belongs to the equation's own manager, so its index is read there and then checked
  // against this forest's manager.
  bddpp_manager* own = e->wood != nullptr ? e->wood->manager : manager;
  long i = own->Bdd_if_index(e->bddvar);
  if (i < 0 || i >= manager->Variables_number()) {
    learn_error(diagnostics(), i < 0 ? "no left member in expression" : "bdd variable doesn't exist in Bdd manager");
    return;
  }
  // Covers variables declared directly in the manager. It must come before `slot` is taken, since
  // growing the tables would leave that reference dangling.
  if (i >= nb_bdd_vars) update_bdd_vars();
  std::unique_ptr<Bddexpression>& slot = exp_table[i];
  // Removes i from the readers of the old support before the new one is added: replacing a support
  // {2,5} by {5,7} takes i out of readers[2] and leaves it in readers[5] and readers[7]. The index
  // set does not change, so the ordered cache stays valid.
  if (slot != nullptr) {
    for (long v : slot->dependances)
      if (v < nb_bdd_vars) drop_reader(v, i);
    replaced_.push_back(std::move(slot));  // callers may still hold it; freed with the forest
  } else {
    exp_indexes.insert(i);
    ordered_stale_ = true;
  }
  for (long v : e->dependances)
    if (v >= 0 && v < nb_bdd_vars) add_reader(v, i);
  nb_level = std::max({nb_level, e->early_date, static_cast<long>(late_dates[i])});
  slot = std::move(e);
}

void Bddexpressionwood::add_reader(long variable, long reader) {
  std::vector<long>& list = readers[variable];
  // Binary search keeps the list sorted and free of duplicates: reader 4 enters {2,6} between the
  // two, and a second 4 is ignored.
  auto at = std::lower_bound(list.begin(), list.end(), reader);
  if (at == list.end() || *at != reader) list.insert(at, reader);
}

void Bddexpressionwood::drop_reader(long variable, long reader) {
  std::vector<long>& list = readers[variable];
  auto at = std::lower_bound(list.begin(), list.end(), reader);
  if (at != list.end() && *at == reader) list.erase(at);
}

void Bddexpressionwood::reset_dates() {
  // Each index in exp_indexes has an equation in the table, so no null test is needed.
  for (long i : exp_indexes) exp_table[i]->early_date = 0;
  std::fill(late_dates.begin(), late_dates.begin() + nb_bdd_vars, 0);
  // Zero is what compute_dates takes as undated; with any other value it returns at once.
  nb_level = 0;
}

const std::vector<long>& Bddexpressionwood::ordered_indexes() const {
  // Rebuilt only after an index was added, so a loop over exp(n) pays for the copy once.
  if (ordered_stale_) {
    ordered_.assign(exp_indexes.begin(), exp_indexes.end());
    ordered_stale_ = false;
  }
  return ordered_;
}

Bddexpression* Bddexpressionwood::exp(int n) const {
  // n counts equations, not variables: with equations at 3, 8 and 9, exp(1) is the one that
  // defines variable 8.
  if (n >= 0 && n < exp_number()) return exp_table[ordered_indexes()[n]].get();
  std::ostringstream possible;
  write_set(possible, exp_indexes);
  diagnostics().error("ERROR in Bddexpressionwood::exp(): ", n, " bad number ...\npossible: ",
                      possible.str());
  return nullptr;
}

void Bddexpressionwood::internal_global_build_dependances() {
  // Every list is emptied before the second loop, because equation i may append to the list of any
  // variable, before or after its own index.
  for (int v = 0; v < nb_bdd_vars; ++v) readers[v].clear();
  for (int i = 0; i < nb_bdd_vars; ++i) {
    Bddexpression* e = exp_table[i].get();
    if (e == nullptr) continue;
    e->internal_build_dependances();
    for (long v : e->dependances)
      if (v >= 0 && v < nb_bdd_vars) readers[v].push_back(i);  // i rises: stays sorted
  }
}

namespace {

// Depth-first walk from an equation through the definitions of what it reads: if 5 reads {3,4} and
// 3 reads {1}, starting at 5 adds 1, 3 and 4. A variable without an equation ends its branch.
void up_dependances_rec(const Bddexpressionwood& w, long index, long depth, std::set<long>& acc) {
  if (index < 0 || index >= w.nb_bdd_vars) return;
  const Bddexpression* e = w.equation(index);
  if (e == nullptr) return;
  for (long v : e->dependances) {
    // A variable already in the set is not entered again, which ends cycles; one the caller put in
    // beforehand is not expanded either.
    if (!acc.insert(v).second) continue;
    if (depth >= w.nb_bdd_vars) {
      w.diagnostics().error(
          "WARNING in Bddexpressionwood::up_dependances():\n"
          "   possible infinite recursion due to a signals cycle");
      // v stays in the set, but what it depends on is not followed.
      continue;
    }
    up_dependances_rec(w, v, depth + 1, acc);
  }
}

}  // namespace

std::set<long> Bddexpressionwood::up_dependances(long index, long depth, std::set<long>& acc) {
  // Works on a copy, so the caller's set is unchanged and the result holds its elements too.
  // `index` itself appears only if it was in there or a cycle leads back to it.
  std::set<long> result = acc;
  up_dependances_rec(*this, index, depth, result);
  return result;
}
