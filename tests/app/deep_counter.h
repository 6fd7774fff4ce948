// A circuit beyond any traversal, shared by the batch tests: a 40-bit counter,
// 2^40 clocks deep, beside a latch that stays 0, so that the output `stuck` is
// always false by an invariant the SAT engine proves at once.
#pragma once

#include <sstream>
#include <string>

inline std::string deep_counter_blif() {
  std::ostringstream b;
  b << ".model deep\n.inputs x\n.outputs stuck\n.names c0 n0\n0 1\n.names c0 k0\n1 1\n";
  for (int i = 1; i < 40; ++i)
    b << ".names c" << i << " k" << i - 1 << " n" << i << "\n10 1\n01 1\n.names c" << i << " k"
      << i - 1 << " k" << i << "\n11 1\n";
  for (int i = 0; i < 40; ++i) b << ".latch n" << i << " c" << i << " 0\n";
  b << ".names z nz\n1 1\n.latch nz z 0\n.names z stuck\n1 1\n.end\n";
  return b.str();
}
