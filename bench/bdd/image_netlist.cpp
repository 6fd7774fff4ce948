/*
 * Builds a sequential circuit as numbered signals, gates and latches, either by parsing a small
 * BLIF subset or by generating a binary counter. Both builders turn names into numbers as they
 * meet them, then end with one pass that sorts the gates by dependency and fills the plain-array
 * view. The view points into the object's own vectors, so nothing may be added afterwards; moving
 * the object keeps those pointers valid because vector buffers move whole.
 */
#include "image_netlist.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

int image_netlist::signal(const std::string& name) {
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return static_cast<int>(i);
  names_.push_back(name);
  return static_cast<int>(names_.size()) - 1;
}

image_netlist image_netlist::from_blif(const std::string& path) {
  image_netlist n;
  std::ifstream in(path);
  std::string line;
  gate* open = nullptr;
  bool ok = static_cast<bool>(in);
  while (ok && std::getline(in, line)) {
    std::istringstream words(line);
    std::string head;
    if (!(words >> head) || head[0] == '#') continue;
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);
    if (head == ".inputs") {
      for (const std::string& w : rest) n.inputs_.push_back(n.signal(w));
    } else if (head == ".latch" && rest.size() == 3) {
      n.next_.push_back(n.signal(rest[0]));
      n.current_.push_back(n.signal(rest[1]));
      n.init_.push_back(rest[2] == "1");
    } else if (head == ".names" && !rest.empty()) {
      // Starts with value 1 and no rows, so a table that gets no rows is constant 0.
      gate g{n.signal(rest.back()), {}, "", 1, 0};
      for (std::size_t i = 0; i + 1 < rest.size(); ++i) g.inputs.push_back(n.signal(rest[i]));
      n.gates_.push_back(g);
      // Taken anew for each table, since push_back may have moved the earlier gates.
      open = &n.gates_.back();
    } else if (head[0] != '.' && open != nullptr) {
      // A lone word is the value of a table without inputs: "11 1" gives row "11" and value "1",
      // while "1" gives an empty row and value "1".
      const std::string row = rest.empty() ? "" : head;
      const std::string value = rest.empty() ? head : rest[0];
      if (row.size() != open->inputs.size()) ok = false;
      open->rows += row;
      ++open->row_count;
      open->value = value == "1";
    } else if (head != ".model" && head != ".outputs" && head != ".end") {
      ok = false;
    }
  }
  if (!ok) return image_netlist();
  n.finish();
  return n;
}

image_netlist image_netlist::counter(int bits) {
  // next_i = q_i xor carry_i, carry_0 = 1, carry_{i+1} = q_i and carry_i.
  image_netlist n;
  int carry = -1;
  for (int i = 0; i < bits; ++i) {
    const int q = n.signal("q" + std::to_string(i));
    const int d = n.signal("d" + std::to_string(i));
    n.current_.push_back(q);
    n.next_.push_back(d);
    n.init_.push_back(0);
    if (carry < 0) {
      n.gates_.push_back({d, {q}, "0", 1, 1});
    } else {
      // From state 1 (q0 = 1, q1 = 0), d0 = 0 and c0 = 1; q1 and c0 differ, so d1 = 1 and the next
      // state is 2.
      n.gates_.push_back({d, {q, carry}, "1100", 0, 2});  // 0 exactly when they agree
    }
    const int c = n.signal("c" + std::to_string(i));
    if (carry < 0) n.gates_.push_back({c, {q}, "1", 1, 1});
    else n.gates_.push_back({c, {q, carry}, "11", 1, 1});
    carry = c;
  }
  n.finish();
  return n;
}

void image_netlist::finish() {
  std::map<int, const gate*> driver;
  for (const gate& g : gates_) driver[g.output] = &g;
  std::vector<gate> ordered;
  std::vector<char> placed(names_.size(), 0);
  std::function<void(int)> place = [&](int s) {
    if (placed[s]) return;
    // Marked before its inputs are visited, so a combinational loop ends the recursion instead of
    // repeating it forever.
    placed[s] = 1;
    auto d = driver.find(s);
    if (d == driver.end()) return;
    for (int i : d->second->inputs) place(i);
    ordered.push_back(*d->second);
  };
  for (const gate& g : gates_) place(g.output);
  // The pointers in driver refer to the old gates_, so they must not be used from here on. The
  // views are built after this, from the final order.
  gates_ = ordered;
  gate_views_.clear();
  for (const gate& g : gates_)
    gate_views_.push_back({g.output, static_cast<int>(g.inputs.size()), g.inputs.data(),
                           g.row_count,
                           g.rows.c_str(), g.value});
  view_ = image_circuit{static_cast<int>(names_.size()), static_cast<int>(inputs_.size()),
                        inputs_.data(), static_cast<int>(current_.size()), current_.data(),
                        next_.data(), init_.data(), static_cast<int>(gate_views_.size()),
                        gate_views_.data()};
}
