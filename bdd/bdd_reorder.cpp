// Variable order: creation at any level and sifting by in-place swaps of
// adjacent levels.
//
// Swapping the levels of x (index i) and y (index i+1) rewrites only the x-nodes
// that have a y-child. Such a node f = x ? (y ? f11 : f10) : (y ? f01 : f00)
// becomes, at the same address, y ? (x ? f11 : f01) : (x ? f10 : f00), so every
// handle and parent keeps its function. Its new key cannot clash with an existing
// y-node, since at least one of its new children reads x. The y-nodes that lose
// their last parent are collected once the whole level is done; they are freed
// only when the sifting ends, as the level lists still name them.
#include <algorithm>
#include <limits>
#include <vector>

#include "bdd/bdd.h"

using bdd_detail::edge;

namespace {

// A node removed from the map while sifting, waiting to be freed.
constexpr std::int16_t sifted_out_mark = std::numeric_limits<std::int16_t>::min() + 1;
// A variable stops moving in one direction once the map grows past this factor
// of the smallest size seen: going further rarely pays.
constexpr double max_growth = 1.2;
// A sifting makes at most this many swaps per node and variable of the diagram
// it starts from, and at least the floor. Sifting every variable takes about
// twice the square of the variable count in swaps, which this allows on
// diagrams with more nodes than variables; on long chains, where no move
// changes the size, the count stays linear.
constexpr long sift_swaps_per_node = 20;
constexpr long sift_swaps_floor = 10000;
// Automatic reordering: the next sifting when the map is this many times the
// size left by the previous one.
constexpr std::size_t reorder_growth = 2;

}  // namespace

bdd bddpp_manager::New_var_at_index(const std::string& name, long index) {
  auto known = ids_by_name.find(name);
  if (known != ids_by_name.end()) return bdd(this, 1, var_nodes[known->second]);
  bdd_node* v = New_node_var_last(name);
  const long id = v->id;
  const long last = variables_number - 1;
  if (index < 0) index = 0;
  if (index < last) {
    // Nodes keep their relative order: the new level is empty.
    for (long i = last; i > index; --i) {
      id_of_index[i] = id_of_index[i - 1];
      index_of_id[id_of_index[i]] = i;
    }
    id_of_index[index] = id;
    index_of_id[id] = index;
    cache_.clear();  // some entries name levels by index
  }
  return bdd(this, 1, v);
}

void bddpp_manager::Bdd_set_auto_reorder(bool on, std::size_t first_threshold) {
  auto_reorder_ = on;
  first_reorder_threshold_ = first_threshold;
  reorder_threshold_ = std::max(first_threshold, reorder_growth * map.size());
}

void bddpp_manager::auto_reorder_now() {
  try {
    Bdd_reorder();
  } catch (const bdd_interrupted&) {
    // The order reached is kept; sifting again at once would only be interrupted again.
    reorder_threshold_ = std::max(first_reorder_threshold_, reorder_growth * map.size());
    throw;
  }
  reorder_threshold_ = std::max(first_reorder_threshold_, reorder_growth * map.size());
}

void bddpp_manager::swap_adjacent_levels(long index) {
  ++level_swaps_;
  std::vector<std::vector<bdd_node*>>& levels = *level_nodes_;
  const long x = id_of_index[index];
  const long y = id_of_index[index + 1];
  // x's list is split in place: the nodes that stay, then the ones to rewrite
  // in scratch space kept from swap to swap (a sifting makes many swaps).
  std::vector<bdd_node*>& xs = levels[x];
  std::vector<bdd_node*>& moved = swap_moved_;
  moved.clear();
  std::size_t kept = 0;
  for (bdd_node* n : xs) {
    if (n->mark == sifted_out_mark) continue;
    if (n->then_node->id == y || n->else_node->id == y) moved.push_back(n);
    else xs[kept++] = n;
  }
  xs.resize(kept);
  index_of_id[x] = index + 1;
  index_of_id[y] = index;
  id_of_index[index] = y;
  id_of_index[index + 1] = x;

  std::vector<bdd_node*>& released = swap_released_;  // old children, to collect when unreferenced
  released.clear();
  for (bdd_node* n : moved) {
    const edge f1 = bdd_detail::make_edge(n->then_node, 1);
    const edge f0 = bdd_detail::make_edge(n->else_node, n->else_link_type);
    const bool split1 = n->then_node->id == y, split0 = n->else_node->id == y;
    const edge f11 = split1 ? then_of(f1) : f1, f10 = split1 ? else_of(f1) : f1;
    const edge f01 = split0 ? then_of(f0) : f0, f00 = split0 ? else_of(f0) : f0;
    map.remove_key_of(n);
    const edge t = mk(index + 1, f11, f01);  // regular, since f11 is
    const edge e = mk(index + 1, f10, f00);
    bdd_node* tn = bdd_detail::edge_node(t);
    bdd_node* en = bdd_detail::edge_node(e);
    ++tn->refs_number;
    ++en->refs_number;
    released.push_back(n->then_node);
    released.push_back(n->else_node);
    n->id = static_cast<std::int32_t>(y);
    n->then_node = tn;
    n->else_node = en;
    n->else_link_type = static_cast<std::int16_t>(bdd_detail::edge_link(e));
    map.insert_new(n);
    levels[y].push_back(n);
  }
  // Collect what lost its last parent, and below it whatever only that held.
  for (std::size_t k = 0; k < released.size(); ++k) {
    bdd_node* c = released[k];
    --c->refs_number;
    if (c == node_one || var_nodes[c->id] == c || c->refs_number > 0 ||
        c->mark == sifted_out_mark)
      continue;
    c->mark = sifted_out_mark;
    map.remove_key_of(c);
    released.push_back(c->then_node);
    released.push_back(c->else_node);
    sifted_out_.push_back(c);
  }
}

void bddpp_manager::swap_levels_polled(long index) {
  // A swap's work follows the nodes of the upper level; the poll comes only
  // between whole swaps, so that an interruption leaves a valid order.
  poll_countdown_ -= 1 + static_cast<long>((*level_nodes_)[id_of_index[index]].size());
  --sift_swaps_left_;
  swap_adjacent_levels(index);
  if (poll_countdown_ <= 0) poll_interrupt();
}

void bddpp_manager::sift_variable(long id) {
  const long last = variables_number - 1;
  long pos = index_of_id[id];
  std::size_t best_size = map.size();
  long best_pos = pos;
  // Out of budget, a variable goes no further, but still back to its best place.
  auto down = [&] {
    while (pos < last && sift_swaps_left_ > 0) {
      swap_levels_polled(pos);
      ++pos;
      if (map.size() < best_size) best_size = map.size(), best_pos = pos;
      if (static_cast<double>(map.size()) > max_growth * static_cast<double>(best_size)) break;
    }
  };
  auto up = [&] {
    while (pos > 0 && sift_swaps_left_ > 0) {
      swap_levels_polled(pos - 1);
      --pos;
      if (map.size() < best_size) best_size = map.size(), best_pos = pos;
      if (static_cast<double>(map.size()) > max_growth * static_cast<double>(best_size)) break;
    }
  };
  // The nearer end first: fewer swaps to come back.
  if (pos > last / 2) up(), down();
  else down(), up();
  while (pos < best_pos) swap_levels_polled(pos++);
  while (pos > best_pos) swap_levels_polled(--pos);
  // Every swap leaves a few nodes for the end; over many variables they would
  // outgrow the map, so once they outnumber its nodes they leave the level
  // lists and are freed.
  if (sifted_out_.size() > map.size()) free_sifted_out();
}

void bddpp_manager::free_sifted_out() {
  for (std::vector<bdd_node*>& level : *level_nodes_)
    level.erase(std::remove_if(level.begin(), level.end(),
                               [](const bdd_node* n) { return n->mark == sifted_out_mark; }),
                level.end());
  for (bdd_node* n : sifted_out_) discard_node(n);
  sifted_out_.clear();
}

void bddpp_manager::begin_level_moves(std::vector<std::vector<bdd_node*>>& levels) {
  Bdd_gc();
  cache_.clear();  // entries naming levels by index would go stale
  levels.assign(static_cast<std::size_t>(variables_number), {});
  map.for_each([&](bdd_node* n) { levels[n->id].push_back(n); });
  level_nodes_ = &levels;
}

void bddpp_manager::end_level_moves() {
  level_nodes_ = nullptr;
  for (bdd_node* n : sifted_out_) discard_node(n);
  sifted_out_.clear();
  // The swaps collected what lost its last parent: every node left is held,
  // and the candidates may name freed nodes.
  candidates_.clear();
}

void bddpp_manager::Bdd_reorder() {
  if (variables_number < 2) return;
  std::vector<std::vector<bdd_node*>> levels;
  begin_level_moves(levels);
  // The variables with the most nodes first.
  std::vector<long> order(static_cast<std::size_t>(variables_number));
  for (long id = 0; id < variables_number; ++id) order[id] = id;
  std::stable_sort(order.begin(), order.end(),
                   [&](long a, long b) { return levels[a].size() > levels[b].size(); });
  sift_swaps_left_ = std::max(sift_swaps_floor,
                              sift_swaps_per_node * static_cast<long>(map.size() + variables_number));
  try {
    for (long id : order) {
      if (sift_swaps_left_ <= 0) break;
      sift_variable(id);
    }
  } catch (const bdd_interrupted&) {
    end_level_moves();  // every swap is whole: the map and the order are consistent
    ++reorder_count_;
    throw;
  }
  end_level_moves();
  ++reorder_count_;
}

bool bddpp_manager::Bdd_set_order(const std::vector<long>& id_of_index_wanted) {
  const long n = variables_number;
  if (static_cast<long>(id_of_index_wanted.size()) != n) return false;
  std::vector<char> seen(static_cast<std::size_t>(n), 0);
  for (long id : id_of_index_wanted) {
    if (id < 0 || id >= n || seen[id]) return false;
    seen[id] = 1;
  }
  std::vector<std::vector<bdd_node*>> levels;
  begin_level_moves(levels);
  for (long place = 0; place < n; ++place)
    for (long at = index_of_id[id_of_index_wanted[place]]; at > place; --at)
      swap_adjacent_levels(at - 1);
  end_level_moves();
  return true;
}
