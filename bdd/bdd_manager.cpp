// Manager construction, variables and their lookups, and the node map.
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <new>
#include <utility>

#include "bdd/bdd.h"

namespace {

constexpr long initial_capacity = 16;  // per-variable tables start this long and double
// Live nodes per computed-table entry before the table doubles.
constexpr std::size_t nodes_per_cache_entry = 1;

}  // namespace

bddpp_manager::bddpp_manager()
    : variables_number(0),
      capacity(initial_capacity),
      next_global_id(2),
      names(initial_capacity),
      var_nodes(initial_capacity, nullptr),
      index_of_id(initial_capacity, 0),
      id_of_index(initial_capacity, 0),
      gc_calls(0),
      node_one(nullptr),
      pool_(this) {
  cache_grow_at_ = cache_.size() * nodes_per_cache_entry;
  // The terminal has global id 1, which is why the others start at 2, and variable id -1. It is
  // never entered in the map, so the destructor has to free it separately.
  node_one = new (pool_.allocate()) bdd_node(1, -1, 1, 1, nullptr, nullptr);
}

bddpp_manager::~bddpp_manager() {
  // Every node goes at once: no child counts or supports need keeping up to date.
  // Pool blocks go with the pool; separately allocated nodes are freed here.
  if (bdd_node_pool::walkable) return;
  // Gathered first, so that the map is not walked while its nodes are being freed.
  std::vector<bdd_node*> all;
  all.reserve(map.size());
  map.for_each([&](bdd_node* n) { all.push_back(n); });
  for (bdd_node* n : all) pool_.deallocate(n);
  pool_.deallocate(node_one);
}

// Makes the node with a count of zero and enters it in the map. The caller has to know that no
// equal node exists, and has to count the children itself where they are to be counted.
bdd_node* bddpp_manager::new_node(long id, int else_link, bdd_node* then_node, bdd_node* else_node) {
  // Global ids wrap within 31 bits: they only label nodes in diagnostics.
  bdd_node* n = new (pool_.allocate())
      bdd_node(next_global_id & 0x7FFFFFFF, id, 0, else_link, then_node, else_node);
  map.insert_new(n);
  if (map.size() > cache_grow_at_) grow_cache();
  ++next_global_id;
  // Nothing holds the node yet: unless a handle or a parent takes it, the next collection may free
  // it.
  note_unreferenced(n);
  if (level_nodes_ != nullptr) (*level_nodes_)[id].push_back(n);
  return n;
}

void bddpp_manager::grow_cache() {
  // If the table could not grow, a threshold of SIZE_MAX is never exceeded, so new_node() stops
  // asking.
  cache_grow_at_ = cache_.grow() ? cache_.size() * nodes_per_cache_entry : SIZE_MAX;
}

// Drops what the side tables hold under this address before the slot is given back; otherwise a
// later node placed there would inherit it. The node must have left the map already, as in
// Bdd_gc().
void bddpp_manager::discard_node(bdd_node* n) {
  if (!supports_of_.empty()) {
    auto known = supports_of_.find(n);
    if (known != supports_of_.end()) {
      supports_.release(known->second);
      supports_of_.erase(known);
    }
  }
  if (!incremental_ids_.empty()) incremental_ids_.erase(n);
  pool_.deallocate(n);
}

bdd_node* bddpp_manager::New_node_var_last(const std::string& name) {
  if (variables_number >= capacity) {
    capacity *= 2;
    names.resize(capacity);
    var_nodes.resize(capacity, nullptr);
    index_of_id.resize(capacity, 0);
    id_of_index.resize(capacity, 0);
  }
  auto known = ids_by_name.find(name);
  // A name declared before gives its existing node, and no variable is added.
  if (known != ids_by_name.end()) return var_nodes[known->second];
  const long n = variables_number;
  names[n] = name;
  ids_by_name[name] = n;
  // With n variables present, the ids and the indices 0 to n-1 are taken, so n is free as both:
  // the new variable goes last in the order.
  index_of_id[n] = n;
  id_of_index[n] = n;
  // Variable nodes do not count on the terminal: they are never collected.
  bdd_node* v = new_node(n, -1, node_one, node_one);
  // Bdd_gc() spares a node that this table names under its own id, even with a count of zero.
  var_nodes[n] = v;
  ++variables_number;
  return v;
}

// Declares many variables with at most one resize of the tables. With 10 variables, a capacity of
// 16 and 30 new names, 40 places are needed and the capacity goes through 32 to 64.
void bddpp_manager::New_vars_last(const std::vector<std::string>& new_names) {
  const long needed = variables_number + static_cast<long>(new_names.size());
  if (needed > capacity) {
    while (capacity < needed) capacity *= 2;
    names.resize(capacity);
    var_nodes.resize(capacity, nullptr);
    index_of_id.resize(capacity, 0);
    id_of_index.resize(capacity, 0);
  }
  // The place just after the last name handled: names that arrive in sorted order can go in
  // without a full search.
  auto hint = ids_by_name.end();
  for (const std::string& name : new_names) {
    const long n = variables_number;
    auto placed = ids_by_name.emplace_hint(hint, name, n);
    hint = std::next(placed);
    // For a known name the entry keeps its old id, which is below n; only a fresh entry holds n.
    if (placed->second != n) continue;  // declared already
    names[n] = name;
    index_of_id[n] = n;
    id_of_index[n] = n;
    var_nodes[n] = new_node(n, -1, node_one, node_one);
    ++variables_number;
  }
}

// Makes room without declaring anything. The capacity becomes exactly `total`, and later growth
// doubles from there.
void bddpp_manager::Reserve_vars(long total) {
  if (total <= capacity) return;
  capacity = total;
  names.resize(capacity);
  var_nodes.resize(capacity, nullptr);
  index_of_id.resize(capacity, 0);
  id_of_index.resize(capacity, 0);
}

bdd bddpp_manager::New_var_last(const std::string& name) {
  return bdd(this, 1, New_node_var_last(name));
}

bdd bddpp_manager::Bdd_one() { return bdd(this, 1, node_one); }
// Zero has no node of its own: it is the terminal reached by a negated link.
bdd bddpp_manager::Bdd_zero() { return bdd(this, -1, node_one); }

bdd bddpp_manager::Bdd_var_by_name(const std::string& name) {
  auto known = ids_by_name.find(name);
  // An unknown name gives the constant zero with no diagnostic; Index_var_by_name() tells the
  // cases apart by returning -1.
  if (known == ids_by_name.end()) return Bdd_zero();
  return bdd(this, 1, var_nodes[known->second]);
}

long bddpp_manager::Index_var_by_name(const std::string& name) {
  auto known = ids_by_name.find(name);
  if (known == ids_by_name.end()) return -1;
  return index_of_id[known->second];
}

bdd bddpp_manager::Bdd_var_by_id(long id) {
  if (id < 0 || id >= variables_number) {
    Diagnostics().error("calling bddpp_manager::Bdd_var_by_id() with id= ", id, " :out of range!");
    return Bdd_zero();
  }
  return bdd(this, 1, var_nodes[id]);
}

bdd bddpp_manager::Bdd_var_by_index(long index) {
  // Index -1 stands for the constant. Any other index out of range gives an unbound handle, unlike
  // Bdd_var_by_id(), which gives zero.
  if (index == -1) return Bdd_one();
  if (index < 0 || index >= variables_number) {
    Diagnostics().error("calling bddpp_manager::Bdd_var_by_index() with index= ", index,
                        " :out of range!");
    return bdd();
  }
  return bdd(this, 1, var_nodes[id_of_index[index]]);
}

// Returns the variable tested at the root of f as a function of its own. An unbound f is treated
// as index -1 and ends in the same error.
bdd bddpp_manager::Bdd_if(const bdd& f) {
  const long index = f.node == nullptr ? -1 : index_of(f.node);
  if (index < 0 || index >= variables_number) {
    Diagnostics().error("\ncalling bddpp_manager::Bdd_if() with bdd index= ", index,
                        " :out of range!");
    return Bdd_zero();
  }
  return bdd(this, 1, var_nodes[f.node->id]);
}

long bddpp_manager::Bdd_if_id(const bdd& f) {
  if (f.manager != this || f.node == nullptr) {
    Diagnostics().error(
        "Error in bddpp_manager::Bdd_if_id(): bad Bdd manager or bdd not initialized!");
    // Kept apart from -1, which is the id of the terminal and so a valid answer for a constant.
    return -3;
  }
  return f.node->id;
}

long bddpp_manager::Bdd_if_index(const bdd& f) {
  if (f.manager != this || f.node == nullptr) {
    Diagnostics().error(
        "Error in bddpp_manager::Bdd_if_index(): bad Bdd manager or bdd not initialized!");
    return -3;
  }
  return index_of(f.node);
}

// The index is not checked: it has to belong to a declared variable.
std::string bddpp_manager::Name_var_by_index(long index) { return names[id_of_index[index]]; }

std::string bddpp_manager::Name_var_by_bdd(const bdd& f) {
  // Constants are answered first, since their id of -1 would fail the range check below.
  if (f.node != nullptr && f.node->id == -1) return f.link_type == 1 ? "1" : "0";
  const long id = Bdd_if_id(f);
  if (id < 0 || id >= variables_number) {
    Diagnostics().fatal("error in bddpp_manager::Name_var_by_bdd()\nbdd defined by: ", f,
                        ", is not correct ...\n(typebdd = ",
                        (f.node != nullptr ? f.node->id : id), ")");
  }
  return names[id];
}

// Canonical form: the then-edge is always normal (a negation moves to `link` or
// to the else-link) and no node has two equal children with a normal else-link.
bdd_node* bddpp_manager::Find_or_create_bdd_node(long index, int then_link, int else_link,
                                                 bdd_node* then_node, bdd_node* else_node,
                                                 int& link) {
  // Negating both branches negates the whole function. For a then-link of -1 and an else-link of
  // 1, "if x then not t else e" becomes the complement of "if x then t else not e": link changes
  // sign and r is -1. As link is multiplied, not set, the caller must initialise it.
  link *= then_link;
  const int r = then_link * else_link;
  if (index == -1) return node_one;
  if (index < 0) return nullptr;
  // Both branches are the same function, so the variable does not matter and no node is needed.
  if (then_node == else_node && r == 1) return then_node;
  // Here r can only be -1, as 1 has just returned: true if the variable holds, else false, which
  // is the variable's own node.
  if (then_node == node_one && else_node == node_one) return var_nodes[id_of_index[index]];
  const long ti = index_of(then_node);
  const long ei = index_of(else_node);
  // Indices must grow strictly from parent to child. With index 3, a child at 3 or 2 is refused
  // and one at 4 accepted; a terminal, whose index is negative, always passes.
  if ((ti >= 0 && index >= ti) || (ei >= 0 && index >= ei)) {
    const bool then_at_fault = ti >= 0 && index >= ti;
    Diagnostics().error(
        "FATAL ERROR: Bad call of bddpp_manager::Find_or_create_bdd_node():\n  index ", index,
        " is not less than ", (then_at_fault ? " its then node index (" : " its else node index ("),
        (then_at_fault ? ti : ei), ")");
    return nullptr;
  }
  const long id = id_of_index[index];
  // A node found here may have a count of zero and still be a candidate; the collection checks the
  // count again, so one taken up in the meantime survives.
  if (bdd_node* found = map.find(id, then_node, else_node, r)) return found;
  return make_node(id, then_node, else_node, r);
}

bdd_node* bddpp_manager::make_node(long id, bdd_node* then_node, bdd_node* else_node,
                                   int else_link) {
  // Before anything changes: an interruption here leaves nothing half made.
  count_towards_poll(1);
  bdd_node* n = new_node(id, else_link, then_node, else_node);
  // Each edge counts once, so a child on both branches gets two; Bdd_gc() takes them off edge by
  // edge.
  ++then_node->refs_number;
  ++else_node->refs_number;
  return n;
}

void bddpp_manager::set_interrupt_poll(std::function<bool()> poll, long every_nodes) {
  interrupt_poll_ = std::move(poll);
  // An interval below 1 is taken as 1.
  poll_interval_ = every_nodes > 0 ? every_nodes : 1;
  poll_countdown_ = poll_interval_;
}

void bddpp_manager::poll_interrupt() {
  // Restarted before the poll, so that after an interruption the next operation begins with a full
  // interval.
  poll_countdown_ = poll_interval_;
  if (interrupt_poll_ && interrupt_poll_()) throw bdd_interrupted();
}

std::string bddpp_manager::Bdd_version() { return "4.7"; }
