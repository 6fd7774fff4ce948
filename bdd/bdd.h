#pragma once
// The BDD engine: reduced ordered binary decision diagrams with complemented
// else-links over named variables. One bddpp_manager owns the variables, the
// node map, the reference counts and the garbage collector; a `bdd` handle holds
// one counted reference on a function of one manager.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "bdd/bdd_count.h"
#include "bdd/bdd_literals.h"
#include "bdd/detail/bdd_cache.h"
#include "bdd/detail/bdd_edge.h"
#include "bdd/detail/bdd_node.h"
#include "bdd/detail/bdd_node_pool.h"
#include "bdd/detail/bdd_support.h"
#include "bdd/detail/bdd_unique_table.h"
#include "diag/diag_sink.h"

class bddpp_manager;
class bdd;

namespace bdd_detail {
// The engine's own free functions, walks and tests read the nodes behind handles and the
// manager's tables through this; no code outside the engine uses it.
struct internals;
}  // namespace bdd_detail

// Thrown out of an operation that the manager's interrupt poll asked to stop.
struct bdd_interrupted : std::exception {
  const char* what() const noexcept override { return "BDD operation interrupted"; }
};

// Link types: 1 is a normal link, -1 an inverse (negating) link, 0 only in an unbound handle.
constexpr int bdd_link_normal = 1;
constexpr int bdd_link_inverse = -1;

class bdd {
 public:
  bdd() = default;
  bdd(bddpp_manager* m, int link, bdd_node* n);
  bdd(const bdd& other);
  bdd& operator=(const bdd& other);
  // Moving hands the reference over: no count changes, and the source is left unbound.
  bdd(bdd&& other) noexcept : manager(other.manager), link_type(other.link_type), node(other.node) {
    other.unbind();
  }
  bdd& operator=(bdd&& other) noexcept {
    if (this != &other) {
      release();
      manager = other.manager;
      link_type = other.link_type;
      node = other.node;
      other.unbind();
    }
    return *this;
  }
  ~bdd() { release(); }

  bool operator==(const bdd& other) const {
    return manager == other.manager && link_type == other.link_type && node == other.node;
  }
  bool operator!=(const bdd& other) const { return !(*this == other); }

  // False for a default-made or moved-from handle, which denotes no function.
  bool is_bound() const { return node != nullptr; }
  // The manager the function belongs to; null when unbound.
  bddpp_manager* owner() const { return manager; }

 private:
  friend class bddpp_manager;
  friend struct bdd_detail::internals;

  bddpp_manager* manager = nullptr;
  int link_type = 0;
  bdd_node* node = nullptr;

  void release() {
    if (node != nullptr && --node->refs_number == 0) note_unreferenced(manager, node);
  }
  void unbind() {
    manager = nullptr;
    link_type = 0;
    node = nullptr;
  }
  static void note_unreferenced(bddpp_manager* m, bdd_node* n);
};

std::ostream& operator<<(std::ostream& os, const bdd& f);

// Counters of the engine, for benchmarks and diagnostics.
struct bdd_engine_stats {
  std::size_t live_nodes = 0;         // nodes in the map (the terminal excluded)
  std::size_t distinct_supports = 0;  // interned support sets
  std::size_t node_bytes = 0;         // node storage, unique table, supports, collection candidates
  std::size_t cache_bytes = 0;        // the computed table
  std::uint64_t cache_lookups = 0;
  std::uint64_t cache_hits = 0;
  std::uint64_t level_swaps = 0;      // swaps of adjacent levels, by every reorder so far
};

class bddpp_manager {
 public:
  bddpp_manager();
  ~bddpp_manager();
  bddpp_manager(const bddpp_manager&) = delete;
  bddpp_manager& operator=(const bddpp_manager&) = delete;

  // ---- variables, nodes, map, collection
  bdd New_var_last(const std::string& name);
  bdd_node* New_node_var_last(const std::string& name);
  // Declares each of `names` last in the order, in turn, as New_var_last does one by one, but
  // grows the tables once and finds each name's place next to the one before when the names
  // come sorted: declaring a million names costs about as much as copying them.
  void New_vars_last(const std::vector<std::string>& names);
  // Grows the per-variable tables to hold `total` variables at once, so that declaring
  // them later in several lists copies no table.
  void Reserve_vars(long total);
  bdd Bdd_one();
  bdd Bdd_zero();
  bdd Bdd_var_by_name(const std::string& name);
  long Index_var_by_name(const std::string& name);
  bdd Bdd_var_by_id(long id);
  bdd Bdd_var_by_index(long index);
  bdd Bdd_if(const bdd& f);
  long Bdd_if_id(const bdd& f);
  long Bdd_if_index(const bdd& f);
  std::string Name_var_by_index(long index);
  std::string Name_var_by_bdd(const bdd& f);
  bdd_node* Find_or_create_bdd_node(long index, int then_link, int else_link, bdd_node* then_node,
                                    bdd_node* else_node, int& link);
  // Frees every node that no handle and no parent holds; the work follows the
  // number of such nodes, not the size of the map.
  void Bdd_gc();
  // Remembers a node that lost its last reference, for the next collection.
  void note_unreferenced(bdd_node* n) {
    if (candidates_.size() < candidate_limit()) candidates_.push_back(n);
    else candidates_overflow_ = true;
  }
  void Bdd_stats(std::ostream& os);
  std::string Bdd_version();

  // ---- interruption
  // `poll` is asked after every `every_nodes` node creations and between the
  // swaps of a sifting; when it returns true, the running operation ends by
  // throwing bdd_interrupted. The manager stays consistent and usable: the
  // nodes the operation made are freed by the next collection, and an
  // interrupted sifting leaves the order its last whole swap reached. An empty
  // poll is never asked.
  static constexpr long default_poll_interval = 4096;
  void set_interrupt_poll(std::function<bool()> poll, long every_nodes = default_poll_interval);

  // ---- boolean operations
  bdd Bdd_not(const bdd& f);
  bdd Bdd_and(const bdd& f, const bdd& g);
  bdd Bdd_or(const bdd& f, const bdd& g);
  bdd_node* Bdd_and(int a, bdd_node* x, int b, bdd_node* y, int& link);
  bdd_node* Bdd_or(int a, bdd_node* x, int b, bdd_node* y, int& link);
  bdd Bdd_xor(const bdd& f, const bdd& g);
  bdd Bdd_xnor(const bdd& f, const bdd& g);
  int Bdd_equiv(const bdd& f, const bdd& g);
  int Bdd_imply(const bdd& f, const bdd& g);
  int Bdds_excl(const bdd& f, const bdd& g);
  bdd Bdd_ite(const bdd& f, const bdd& g, const bdd& h);
  bdd Bdd_ite(int a, long index, const bdd& g, const bdd& h);
  bdd Bdd_then(const bdd& f);
  bdd Bdd_else(const bdd& f);
  bdd Bdd_keep_first_variables(const bdd& f, long n);
  bdd Bdd_compose(const bdd& f, const bdd& v, const bdd& g);
  bdd Bdd_compose_loc(const bdd& f, const bdd& v, const bdd& g);
  bdd Bdd_replace_vars(const bdd& f, long* new_index);
  int Bdd_is_one_tautologic(const bdd& f);
  int Bdd_is_zero_tautologic(const bdd& f);
  int Bdd_is_tautology(const bdd& f);
  int Bdd_is_tautology(const bdd& f, int value);
  int Bdd_is_var(const bdd& f);
  int Bdd_is_negvar(const bdd& f);

  // ---- queries, cubes and literals
  int Bdd_is_cube(const bdd& f);
  int Bdd_depends_on(const bdd& f, const bdd& v);
  int Bdd_node_depends_on(bdd_node* x, bdd_node* y);
  std::set<long> set_of_id_depend_on(const bdd& f);
  std::set<long> set_of_index_depend_on(const bdd& f);
  // The same indices as a sorted vector: no node per element.
  std::vector<long> indices_depend_on(const bdd& f);
  void Present_variables(const bdd& f, int* values);
  int exists_common_variables(const bdd& f, const bdd& g);
  void Bdd_to_literals(const bdd& f, int* values);
  void Bdd_node_to_literals(int link, bdd_node* n, int* values);
  bdd Literals_to_bdd(int* values);
  int Bdd_OneSat(bdd_node* n, int link, int* values);
  // Writes into `values` (by index) the literals of f's first path to true; 1 when f has one.
  int Bdd_OneSat(const bdd& f, int* values) { return Bdd_OneSat(f.node, f.link_type, values); }
  bdd Bdd_satisfy(const bdd& f);
  int Bdd_eval_for_literal(const bdd& f, int* values);
  bdd Bdd_cube_reduce(const bdd& f, const bdd& q);
  bdd_node* Bdd_cube_reduce(int a, bdd_node* x, int* values, int& link);
  bdd_node* Bdd_cube_reduce(int a, bdd_node* x, int b, bdd_node* y, int& link);
  bdd Bdd_exist(const bdd& f, const bdd& v);
  bdd Bdd_reduce(const bdd& f, const bdd& a);
  bdd Bdd_one_implicant(const bdd& f);

  // ---- symbolic traversal; a cube names variables by its support (signs are ignored)
  // Relational product: exists cube. f AND g, in one recursion.
  bdd Bdd_and_exist(const bdd& f, const bdd& g, const bdd& cube);
  bdd Bdd_exist_cube(const bdd& f, const bdd& cube);
  bdd Bdd_forall_cube(const bdd& f, const bdd& cube);
  // Renaming: variable id k becomes id new_id_of_id[k]; ids past the vector's end
  // or mapped to -1 stay. Need not be one-to-one (several ids may merge).
  bdd Bdd_permute(const bdd& f, const std::vector<long>& new_id_of_id);
  // Generalised cofactors: both agree with f wherever c holds. constrain maps each
  // assignment outside c to its nearest one inside (in the current order);
  // restrict also drops c's variables that f does not read. c = 0 gives 0.
  bdd Bdd_constrain(const bdd& f, const bdd& c);
  bdd Bdd_restrict(const bdd& f, const bdd& c);
  // Assignments of the cube's variables under which f can hold (f's other
  // variables are quantified existentially first).
  bdd_count Bdd_sat_count(const bdd& f, const bdd& vars_cube);
  // One such assignment, as a full cube over the cube's variables; 0 when f is 0.
  bdd Bdd_sat_one(const bdd& f, const bdd& vars_cube);

  // ---- variable order (ids never change; indices follow the order)
  // A new variable placed at `index` (clamped to the end); the variables from that
  // index on move one place down. An existing name returns its variable unmoved.
  bdd New_var_at_index(const std::string& name, long index);
  // Sifting: each variable in turn, those with the most nodes first, is moved
  // through the order by swaps of adjacent levels and left where the node count
  // was smallest. A variable stops moving one way once the count grows past a
  // bound, and the whole sifting stops once it has made a number of swaps in
  // proportion to the diagram's size, so that long chains of variables do not
  // cost the square of their length. Handles stay valid.
  void Bdd_reorder();
  // Moves the levels, by the same swaps, into the order given as the id of each
  // index; false (and nothing moved) unless it names every variable once.
  bool Bdd_set_order(const std::vector<long>& id_of_index_wanted);
  // When on, a sifting runs before an operation once the live nodes pass a
  // threshold (first_threshold nodes, then twice what the last sifting left).
  // Off by default.
  void Bdd_set_auto_reorder(bool on, std::size_t first_threshold = 50000);
  bool Bdd_auto_reorder() const { return auto_reorder_; }
  long Bdd_reorder_count() const { return reorder_count_; }

  // ---- sum of products and implicants
  void Bdd_sop(const bdd& f, std::list<bdd>& cover, int mode);
  void Bdd_sop_0(const bdd& f, std::list<bdd>& cover);
  void Bdd_sop_1(const bdd& f, std::list<bdd>& cover);
  void Bdd_sop_2(const bdd& f, std::list<bdd>& cover);
  void Bdd_prime_implicants(const bdd& f, std::list<bdd>& primes);
  void Bdd_essential_implicants(const bdd& f, std::list<bdd>& essentials, std::list<bdd>& others);

  // ---- text rendering
  std::string Print_product_to_String_pref_suff(const char* op_and, const char* op_not,
                                                const char* op_not_close, const bdd& cube,
                                                const char* prefix, const char* suffix);
  std::string Print_sop_to_String_pref_suff(const char* op_or, const char* op_and,
                                            const char* op_not, const char* op_not_close,
                                            const bdd& f, const char* prefix, const char* suffix,
                                            int mode);
  void Print_sop(const char* op_or, const char* op_and, const char* op_not,
                 const char* op_not_close, std::ostream& os, const bdd& f, int mode);
  void Print_bdd_structure(std::ostream& os, const bdd& f);
  void Print_bdd_structure_loc(std::ostream& os, int indent, bdd_node* n);
  void Print_bdd_global_structure_loc(std::ostream& os, int indent, bdd_node* n);
  void Chars(char ch, int count, std::ostream& os);
  void Bdd_clear_marks(bdd_node* n);
  void Bdd_global_clear_marks();
  long Bdd_incremental_id(bdd_node* n, long next);
  long Incremental_id_of(const bdd_node* n) const;  // the number given above, 0 if none

  // ---- self-test and counters
  // Checks canonical form, order, map membership, supports and reference counts
  // of every node; writes what is wrong to `err` and returns false on a fault.
  bool Bdd_check_invariants(std::ostream& err);
  bool Bdd_check_invariants();
  bdd_engine_stats Engine_stats() const;

  // ---- where the engine reports: the sink handed by the caller, which must
  // outlive the manager; the default sink until then
  void Set_diagnostics(const diag_sink& sink) { diag_ = &sink; }
  const diag_sink& Diagnostics() const { return *diag_; }

  // The support of a node (see bdd_node::depend_ids).
  const bdd_support* Support_of(const bdd_node* n);

  // ---- sizes and the variable order, read by the rest of the system
  long Variables_number() const { return variables_number; }
  // Nodes in the map, the terminal excluded.
  std::size_t Node_count() const { return map.size(); }
  long Index_of_id(long id) const { return index_of_id[static_cast<std::size_t>(id)]; }
  long Id_of_index(long index) const { return id_of_index[static_cast<std::size_t>(index)]; }
  const std::string& Name_of_id(long id) const { return names[static_cast<std::size_t>(id)]; }
  // Collections run so far.
  long Gc_calls() const { return gc_calls; }

 private:
  friend class bdd_node;
  friend struct bdd_detail::internals;

  long variables_number;
  long capacity;
  long next_global_id;
  std::vector<std::string> names;      // by id
  std::vector<bdd_node*> var_nodes;    // by id
  std::vector<long> index_of_id;       // by id
  std::vector<long> id_of_index;       // by index
  bdd_unique_table map;                // every node but the terminal
  std::map<std::string, long> ids_by_name;
  long gc_calls;
  bdd_node* node_one;

  using edge = bdd_detail::edge;

  // Asks the interrupt poll and restarts the count; throws bdd_interrupted when
  // the poll says stop.
  void poll_interrupt();
  // Counts node creations (and sifting swaps) down to the next poll. Between
  // swaps only: inside a swap the count may pass zero without a poll.
  void count_towards_poll(long work) {
    poll_countdown_ -= work;
    if (poll_countdown_ <= 0 && level_nodes_ == nullptr) poll_interrupt();
  }

  // Node creation and release, used by Find_or_create_bdd_node, New_node_var_last and Bdd_gc.
  bdd_node* new_node(long id, int else_link, bdd_node* then_node, bdd_node* else_node);
  // Returns a node's storage and support without touching its children's counts.
  void discard_node(bdd_node* n);

  // Packed-edge helpers of the recursive workers.
  edge one() const { return bdd_detail::make_edge(node_one, 1); }
  edge zero() const { return bdd_detail::make_edge(node_one, -1); }
  long index_of(const bdd_node* n) const { return n->id < 0 ? -1 : index_of_id[n->id]; }
  long top_index(edge e) const { return index_of(bdd_detail::edge_node(e)); }
  // The level of e's top variable, with terminals below every variable.
  long level_of(edge e) const {
    const long i = top_index(e);
    return i < 0 ? variables_number : i;
  }
  // if (variable at `index`) then t else e, for any t and e: a plain node when
  // the variable stands above both, an if-then-else otherwise.
  edge var_ite(long index, edge t, edge e) {
    if (index < level_of(t) && index < level_of(e)) return mk(index, t, e);
    return ite_rec(bdd_detail::make_edge(var_nodes[id_of_index[index]], 1), t, e);
  }
  static edge then_of(edge e);
  static edge else_of(edge e);
  // The node (variable at `index`, t, e) of the recursive workers, whose
  // operands always lie below the index: the canonical form of
  // Find_or_create_bdd_node without its argument checks, inline because every
  // result node passes here.
  edge mk(long index, edge t, edge e) {
    if (t == e) return t;
    const edge negate = t & 1;  // the then-edge is made normal; the negation moves up
    t ^= negate;
    e ^= negate;
    bdd_node* tn = bdd_detail::edge_node(t);
    bdd_node* en = bdd_detail::edge_node(e);
    const int r = bdd_detail::edge_link(e);
    const long id = id_of_index[index];
    bdd_node* n = map.find(id, tn, en, r);
    if (n == nullptr) n = make_node(id, tn, en, r);
    return bdd_detail::make_edge(n, 1) | negate;
  }
  // A new node for a key the map lacks; its children gain a parent.
  bdd_node* make_node(long id, bdd_node* then_node, bdd_node* else_node, int else_link);
  bdd handle(edge e);
  static edge edge_of(const bdd& f) { return bdd_detail::make_edge(f.node, f.link_type); }

  // Recursive workers; entry functions check arguments and call these.
  edge and_rec(edge f, edge g);
  edge or_rec(edge f, edge g) { return bdd_detail::edge_not(and_rec(bdd_detail::edge_not(f), bdd_detail::edge_not(g))); }
  edge ite_rec(edge f, edge g, edge h);
  edge keep_rec(edge f, long n);
  edge compose_rec(edge f, const bdd_node* v, edge g);
  edge restrict_cube_rec(edge f, edge cube);
  bool is_cube_edge(edge e) const;
  edge and_exist_rec(edge f, edge g, edge cube);
  edge exist_rec(edge f, edge cube);
  edge permute_rec(edge f, edge token, const std::vector<long>& new_id_of_id);
  edge constrain_rec(edge f, edge c);
  edge simplify_rec(edge f, edge c);
  // The conjunction of the positive literals of f's support.
  edge positive_cube(const bdd& f);
  // The last cube asked for and its positive cube, valid while no collection and
  // no level swap has run since: an image loop asks for the same cube each step.
  struct positive_cube_memo {
    edge cube = 0, result = 0;
    long gc_calls = -1;
    std::uint64_t level_swaps = 0;
  } positive_cube_memo_;
  // Runs a sifting when automatic reordering is on and the node count is high.
  void maybe_reorder() {
    if (auto_reorder_ && map.size() >= reorder_threshold_) auto_reorder_now();
  }
  void auto_reorder_now();
  // Sifting helpers (bdd_reorder.cpp).
  void swap_adjacent_levels(long index);
  void swap_levels_polled(long index);  // the same, then the interrupt poll when due
  void sift_variable(long id);
  void free_sifted_out();
  void begin_level_moves(std::vector<std::vector<bdd_node*>>& levels);
  void end_level_moves();

  // Nodes that may be unreferenced: made by an operation or dropped by a handle.
  // Past the limit the next collection walks the whole map instead, which then
  // costs no more than the garbage it frees.
  std::size_t candidate_limit() const { return map.size() / 8 + 4096; }
  // Large and first written at once: kept on huge pages, where the system has them.
  template <class T>
  using large_vector = std::vector<T, bdd_detail::large_allocator<T>>;
  large_vector<bdd_node*> candidates_;
  large_vector<bdd_node*> dead_scratch_;         // the collection's dead nodes
  large_vector<std::uint64_t> hash_scratch_;     // their map keys' hashes
  std::vector<bdd_node*> stack_scratch_;         // nodes the collection's walk has passed
  // Supports asked for, by node; each holds one reference on its interned set.
  std::unordered_map<const bdd_node*, const bdd_support*> supports_of_;
  // Depth-first numbers given by Bdd_incremental_id, read by the printers.
  std::unordered_map<const bdd_node*, long> incremental_ids_;

  bool candidates_overflow_ = false;

  std::map<std::vector<long>, long> permutation_tokens_;  // cache keys of renamings
  bool auto_reorder_ = false;
  std::size_t reorder_threshold_ = 0;
  std::size_t first_reorder_threshold_ = 0;
  long reorder_count_ = 0;
  std::uint64_t level_swaps_ = 0;
  long sift_swaps_left_ = 0;  // the running sifting's budget
  std::vector<std::vector<bdd_node*>>* level_nodes_ = nullptr;  // by id, while sifting
  std::vector<bdd_node*> sifted_out_;  // collected while sifting, freed at its end
  std::vector<bdd_node*> swap_moved_, swap_released_;  // a swap's scratch lists

  // The computed table doubles each time the map passes this many nodes.
  void grow_cache();
  std::size_t cache_grow_at_ = 0;

  std::function<bool()> interrupt_poll_;
  long poll_interval_ = default_poll_interval;
  long poll_countdown_ = default_poll_interval;

  bdd_node_pool pool_;
  bdd_support_table supports_;
  bdd_detail::bdd_cache cache_;
  const diag_sink* diag_ = &default_diag_sink();
};

// The function f of `source` as a handle (or node) of `target`, which has the same variables.
bdd Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, bdd f);
bdd_node* Bdd_isomorphe(bddpp_manager* target, bddpp_manager* source, bdd_node* n);

// Writes f as a sum of disjoint path products with " + ", " . " and "!".
void Print_debug_bdd(std::ostream& os, bdd f);

#include "bdd/bdd_tdd.h"
#include "bdd/detail/bdd_internals.h"
