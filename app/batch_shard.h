// Which checks of a run one shard makes. The run's (file, output, check) list, in run
// order (files as given, outputs, then checks), is cut into N blocks of nearly equal
// length; shard K makes the K-th. Put one after the other, the lines of shards 1 to N are
// the lines of the whole run.
#pragma once

#include <string>
#include <vector>

#include "app/batch_options.h"

// The items of one file that a run makes: [first, last) in the file's own order (output
// after output, each with its checks in the order asked).
struct item_window {
  long first = 0;
  long last = -1;  // -1: to the end
  bool empty() const { return last >= 0 && last <= first; }
};

// The checks `options` asks of `file`: the outputs named times the checks, or, without -o,
// the file's outputs (read for that) times the checks. 0 for a file that cannot be read and
// for standard input: each counts as one item, and the one shard that has it makes all of it.
long batch_items(const batch_options& options, const std::string& file);

// For each file of `files`, the share of its items that shard `shard` makes.
std::vector<item_window> shard_windows(const batch_options& options,
                                       const std::vector<std::string>& files,
                                       const batch_shard& shard);
