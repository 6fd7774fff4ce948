// Fuzz target: the BDD operations against truth tables. The bytes are a small
// program over up to 8 variables and a stack of functions; after every
// operation the function built is compared with the truth table computed
// beside it, and the operation's own promises (a cofactor agrees where its
// care set holds, a cover covers exactly) are checked. A difference aborts.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "bdd/bdd.h"

namespace {

constexpr int max_vars = 8;
using table = std::bitset<1 << max_vars>;  // bit m: the value under assignment m

struct byte_reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool done() const { return at >= size; }
  int next() { return at < size ? data[at++] : 0; }
};

struct function {
  bdd f;
  table t;
};

class bdd_program {
 public:
  explicit bdd_program(int vars) : vars_(vars), rows_(1 << vars) {
    for (int k = 0; k < vars_; ++k) var_.push_back(m_.New_var_last("v" + std::to_string(k)));
    // One minterm per row: f holds on row r when f AND minterm r is not 0.
    for (int r = 0; r < rows_; ++r) {
      bdd term = m_.Bdd_one();
      for (int k = 0; k < vars_; ++k)
        term = m_.Bdd_and(term, (r >> k) & 1 ? var_[k] : m_.Bdd_not(var_[k]));
      minterm_.push_back(term);
    }
  }

  void run(byte_reader& in) {
    for (int steps = 0; steps < 64 && !in.done(); ++steps) step(in);
  }

 private:
  table var_table(int k) const {
    table t;
    for (int r = 0; r < rows_; ++r) t[r] = (r >> k) & 1;
    return t;
  }
  table all_rows() const {
    table t;
    for (int r = 0; r < rows_; ++r) t[r] = true;
    return t;
  }
  table of(const bdd& f) {
    table t;
    for (int r = 0; r < rows_; ++r) t[r] = !m_.Bdd_is_zero_tautologic(m_.Bdd_and(f, minterm_[r]));
    return t;
  }
  void expect(const bdd& f, const table& t) {
    if (of(f) != t) std::abort();
  }
  void push(const bdd& f, const table& t) {
    expect(f, t);
    if (stack_.size() >= 12) stack_.erase(stack_.begin());
    stack_.push_back({f, t});
  }
  const function& pick(byte_reader& in) {
    return stack_[static_cast<std::size_t>(in.next()) % stack_.size()];
  }
  // Rows of t where variable k is `value`, copied onto both halves.
  table cofactor(const table& t, int k, bool value) const {
    table c;
    for (int r = 0; r < rows_; ++r) c[r] = t[value ? (r | (1 << k)) : (r & ~(1 << k))];
    return c;
  }
  table exists(const table& t, int mask) const {
    table e = t;
    for (int k = 0; k < vars_; ++k)
      if ((mask >> k) & 1) e = cofactor(e, k, false) | cofactor(e, k, true);
    return e;
  }
  table forall(const table& t, int mask) const {
    table e = t;
    for (int k = 0; k < vars_; ++k)
      if ((mask >> k) & 1) e = cofactor(e, k, false) & cofactor(e, k, true);
    return e;
  }
  bdd cube_of(int mask) {
    bdd cube = m_.Bdd_one();
    for (int k = 0; k < vars_; ++k)
      if ((mask >> k) & 1) cube = m_.Bdd_and(cube, var_[k]);
    return cube;
  }

  void step(byte_reader& in) {
    const int op = in.next() % 20;
    const int k = in.next() % vars_;
    if (stack_.empty() || op == 0) {
      push(var_[k], var_table(k));
      return;
    }
    const function a = pick(in);
    const function b = pick(in);
    const int mask = in.next() & ((1 << vars_) - 1);
    switch (op) {
      case 1: push(m_.Bdd_not(a.f), ~a.t & all_rows()); break;
      case 2: push(m_.Bdd_and(a.f, b.f), a.t & b.t); break;
      case 3: push(m_.Bdd_or(a.f, b.f), a.t | b.t); break;
      case 4: push(m_.Bdd_xor(a.f, b.f), a.t ^ b.t); break;
      case 5: push(m_.Bdd_xnor(a.f, b.f), ~(a.t ^ b.t) & all_rows()); break;
      case 6: {
        const function c = pick(in);
        push(m_.Bdd_ite(a.f, b.f, c.f), (a.t & b.t) | (~a.t & c.t));
        break;
      }
      case 7: push(m_.Bdd_exist(a.f, var_[k]), exists(a.t, 1 << k)); break;
      case 8: {  // a with variable k replaced by b
        table t;
        for (int r = 0; r < rows_; ++r) t[r] = b.t[r] ? a.t[r | (1 << k)] : a.t[r & ~(1 << k)];
        push(m_.Bdd_compose(a.f, var_[k], b.f), t);
        break;
      }
      case 9:
      case 10: {  // generalised cofactors agree with a wherever b holds
        const bdd g = op == 9 ? m_.Bdd_restrict(a.f, b.f) : m_.Bdd_constrain(a.f, b.f);
        if (b.t.none()) {
          expect(g, table());
        } else if ((of(g) & b.t) != (a.t & b.t)) {
          std::abort();
        }
        break;
      }
      case 11: push(m_.Bdd_and_exist(a.f, b.f, cube_of(mask)), exists(a.t & b.t, mask)); break;
      case 12: push(m_.Bdd_exist_cube(a.f, cube_of(mask)), exists(a.t, mask)); break;
      case 13: push(m_.Bdd_forall_cube(a.f, cube_of(mask)), forall(a.t, mask)); break;
      case 14: {  // variables k and k2 exchanged
        const int k2 = mask % vars_;
        std::vector<long> ids(static_cast<std::size_t>(vars_));
        for (int v = 0; v < vars_; ++v) ids[v] = m_.Bdd_if_id(var_[v]);
        std::vector<long> new_id(ids.size() + 64, -1);
        new_id[static_cast<std::size_t>(ids[k])] = ids[k2];
        new_id[static_cast<std::size_t>(ids[k2])] = ids[k];
        table t;
        for (int r = 0; r < rows_; ++r) {
          int s = r & ~((1 << k) | (1 << k2));
          if ((r >> k) & 1) s |= 1 << k2;
          if ((r >> k2) & 1) s |= 1 << k;
          t[r] = a.t[s];
        }
        push(m_.Bdd_permute(a.f, new_id), t);
        break;
      }
      case 15: m_.Bdd_reorder(); break;
      case 16: m_.Bdd_gc(); break;
      case 17:
        if ((m_.Bdd_equiv(a.f, b.f) != 0) != (a.t == b.t)) std::abort();
        if ((m_.Bdd_imply(a.f, b.f) != 0) != ((a.t & ~b.t).none())) std::abort();
        if ((m_.Bdds_excl(a.f, b.f) != 0) != ((a.t & b.t).none())) std::abort();
        break;
      case 18: {  // a sum of products covers exactly the function
        std::list<bdd> cover;
        m_.Bdd_sop(a.f, cover, mask % 3);
        table t;
        for (const bdd& p : cover) t |= of(p);
        if (t != a.t) std::abort();
        break;
      }
      case 19: {  // one satisfying cube lies inside the function; FALSE gives the empty cube
        const table t = of(m_.Bdd_satisfy(a.f));
        if (a.t.none() ? t != all_rows() : t.none() || (t & ~a.t).any()) std::abort();
        break;
      }
    }
  }

  bddpp_manager m_;
  int vars_;
  int rows_;
  std::vector<bdd> var_;
  std::vector<bdd> minterm_;
  std::vector<function> stack_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  byte_reader in{data, size};
  const int vars = 1 + in.next() % max_vars;
  bdd_program program(vars);
  program.run(in);
  return 0;
}
