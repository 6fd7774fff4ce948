/*
 * Lays the items of all files end to end and cuts each file's stretch against the shard's block.
 * The counts come from batch_items, which opens a circuit only when no outputs are named. Shards
 * share no state, so their blocks fit together only if each run sees the same files and options.
 */
#include "app/batch_shard.h"

#include <algorithm>
#include <sstream>

#include "automaton/b_automaton.h"
#include "blif/blif_read.h"
#include "blif/circuit_reading.h"

long batch_items(const batch_options& options, const std::string& file) {
  const long checks = static_cast<long>(options.checks.size());
  if (!options.outputs.empty()) return static_cast<long>(options.outputs.size()) * checks;
  // Reading standard input here would use it up before the checks load it.
  if (names_standard_input(file)) return 0;
  std::ostringstream scanner_log;
  diag_sink silent;
  silent.stream = &scanner_log;
  silent.quiet = true;
  const circuit_reading read = read_circuit_file(file, scanner_log, silent);
  if (!read.ok()) return 0;
  // At least 1, since 0 would make shard_windows treat a readable circuit as uncountable.
  return std::max(1L, static_cast<long>(read.circuit.automaton->nb_outputs()) * checks);
}

std::vector<item_window> shard_windows(const batch_options& options,
                                       const std::vector<std::string>& files,
                                       const batch_shard& shard) {
  std::vector<long> counts;
  long total = 0;
  for (const std::string& file : files) {
    counts.push_back(batch_items(options, file));
    total += std::max(1L, counts.back());
  }
  // Shard K takes the items from floor((K-1)·total/N) up to floor(K·total/N).
  const long begin = (shard.index - 1) * total / shard.count;
  const long end = shard.index * total / shard.count;
  std::vector<item_window> windows;
  long start = 0;
  for (long count : counts) {
    item_window w;
    if (count == 0) {  // one item that stands for the whole file
      // The shard whose block holds this position takes the whole file; last = 0 leaves the window
      // empty for the others.
      w.last = begin <= start && start < end ? -1 : 0;
      count = 1;
    } else {
      // With counts 4 and 2 and N = 2, shard 2 has [3, 6): the first file gives [3, 4), the
      // second, starting at 4, [0, 2).
      w.first = std::clamp(begin - start, 0L, count);
      w.last = std::clamp(end - start, 0L, count);
    }
    windows.push_back(w);
    start += count;
  }
  return windows;
}
