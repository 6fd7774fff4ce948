#pragma once
// Owned storage behind an image_circuit: read from a small BLIF file (one model,
// .inputs, .outputs, .latch with an initial value, .names) or generated.
#include <memory>
#include <string>
#include <vector>

#include "image_circuit.h"

class image_netlist {
 public:
  // Empty (no signals) when the file cannot be read or uses more than the subset.
  static image_netlist from_blif(const std::string& path);
  // A counter of `bits` latches, starting at 0 and adding 1 at every clock.
  static image_netlist counter(int bits);

  image_netlist() = default;
  image_netlist(const image_netlist&) = delete;  // the view points into this object's vectors
  image_netlist(image_netlist&&) = default;

  const image_circuit& circuit() const { return view_; }

 private:
  struct gate {
    int output;
    std::vector<int> inputs;
    std::string rows;
    int value;
    int row_count;
  };
  int signal(const std::string& name);
  void finish();  // orders the gates and fills the view

  std::vector<std::string> names_;
  std::vector<int> inputs_, current_, next_, init_;
  std::vector<gate> gates_;
  std::vector<image_gate> gate_views_;
  image_circuit view_{};
};
