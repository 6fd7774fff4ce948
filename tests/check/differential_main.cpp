// The longer differential run: checks the circuits of a range of seeds against
// the explicit-state reference and prints every disagreement.
//   check_differential <first seed> <count> <work dir>
#include <cstdlib>
#include <iostream>
#include <string>

#include "differential.h"
#include "random_circuit.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: check_differential <first seed> <count> <work dir>\n";
    return 2;
  }
  const unsigned long first = std::strtoul(argv[1], nullptr, 10);
  const unsigned long count = std::strtoul(argv[2], nullptr, 10);
  const std::string work_dir = argv[3];
  long checks = 0, paths = 0, skipped = 0, disagreements = 0;
  for (unsigned long seed = first; seed < first + count; ++seed) {
    auto s = static_cast<std::uint32_t>(seed);
    check_testing::differential_outcome o = check_testing::differential_run(
        reference::random_blif(s), work_dir, "seed" + std::to_string(seed));
    checks += o.checks_run;
    paths += o.paths_replayed;
    skipped += o.exhaustive_skipped ? 1 : 0;
    for (const std::string& d : o.disagreements) {
      std::cout << d << '\n';
      ++disagreements;
    }
  }
  std::cout << "circuits " << count << " checks " << checks << " paths replayed " << paths
            << " exhaustive skipped " << skipped << " disagreements " << disagreements << '\n';
  return disagreements == 0 ? 0 : 1;
}
