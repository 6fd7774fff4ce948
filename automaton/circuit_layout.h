// Where each group of a circuit's signals sits among the variables of its BDD manager.
//
// With n latches, p inputs, q outputs and r locals: latch k's current value is variable k, its
// next value n + k, input k is 2n + k, output k 2n + p + k and local k 2n + p + q + k. Latches
// keep the order of the file; inputs, outputs and locals are sorted by the bytes of their
// names. Every index computation on this layout goes through here.
#pragma once

enum class signal_group { latch, next_state, input, output, local };

class circuit_layout {
 public:
  circuit_layout() = default;
  circuit_layout(long latches, long inputs, long outputs, long locals)
      : n_(latches), p_(inputs), q_(outputs), r_(locals) {}

  long latches() const { return n_; }
  long inputs() const { return p_; }
  long outputs() const { return q_; }
  long locals() const { return r_; }
  long variables() const { return 2 * n_ + p_ + q_ + r_; }

  long latch_var(long k) const { return k; }
  long next_var(long k) const { return n_ + k; }
  long input_var(long k) const { return 2 * n_ + k; }
  long output_var(long k) const { return 2 * n_ + p_ + k; }
  long local_var(long k) const { return 2 * n_ + p_ + q_ + k; }

  bool is_latch(long v) const { return v >= 0 && v < n_; }
  bool is_next_state(long v) const { return v >= n_ && v < 2 * n_; }
  bool is_input(long v) const { return v >= 2 * n_ && v < 2 * n_ + p_; }
  bool is_output(long v) const { return v >= 2 * n_ + p_ && v < 2 * n_ + p_ + q_; }

  // The group of variable v (v below variables()) and its place in that group.
  signal_group group_of(long v) const {
    if (v < n_) return signal_group::latch;
    if (v < 2 * n_) return signal_group::next_state;
    if (v < 2 * n_ + p_) return signal_group::input;
    if (v < 2 * n_ + p_ + q_) return signal_group::output;
    return signal_group::local;
  }
  long place_in_group(long v) const {
    switch (group_of(v)) {
      case signal_group::latch: return v;
      case signal_group::next_state: return v - n_;
      case signal_group::input: return v - 2 * n_;
      case signal_group::output: return v - 2 * n_ - p_;
      case signal_group::local: return v - 2 * n_ - p_ - q_;
    }
    return -1;
  }

 private:
  long n_ = 0, p_ = 0, q_ = 0, r_ = 0;
};
