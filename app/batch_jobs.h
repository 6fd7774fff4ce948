// Pieces of a batch run made in processes of their own, a few at a time, with what each
// prints held back until every earlier piece has printed: the lines come in the order of
// a run that makes the pieces one after the other. Processes, not threads: the libraries
// keep a BDD manager per circuit that one thread at a time may use, and the witness
// replay, the reports and the engines all go through it.
//
// A piece is a block of one file's checks. When a worker has nothing to do, a piece whose
// check has run for a while (not its first check, which pays for reading the circuit and
// for what the engine learns for every check) gives the later half of its checks not yet
// started to that worker: a new piece, printed right after it. A run of quick checks never
// pays for a second reading of its circuit; a run of long ones spreads over every worker,
// each keeping what its engine learns across the checks of its block.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch_shard.h"

// Where a piece shows how far its running check has come: each text replaces the one
// before, an empty text clears it.
using progress_sink = std::function<void(const std::string& text)>;

// The checks `window` of the file numbered `file`. `read_before`: an earlier piece has read
// the same file and said what there was to say about it.
struct batch_piece {
  std::size_t file = 0;
  item_window window;
  bool read_before = false;
};

// How a piece is made: it prints on `out` and `err`, shows its progress through
// `progress`, stops soon once `stop` is set, asks `may_start(item)` before each check and
// makes none from the first it is refused, and returns a status of batch_run.h.
struct piece_call {
  std::ostream& out;
  std::ostream& err;
  const std::atomic<bool>* stop;
  const progress_sink& progress;
  const std::function<bool(long item)>& may_start;
};
using piece_runner = std::function<int(const batch_piece& piece, const piece_call& call)>;

struct piece_schedule {
  unsigned workers = 1;
  // A piece whose check (not its first) has run this long gives half of its checks not yet
  // started to an idle worker; 0: any piece, at once.
  std::chrono::milliseconds split_after{1000};
  // False when the engine learns nothing in a piece's first check that serves the others
  // (the explicit engine): that check may be cut off too.
  bool first_check_shared = true;
  // The number of checks of a file (for a window that runs to the end); 0: not known, the
  // piece is not cut.
  std::function<long(std::size_t file)> items_of;
};

// Runs `pieces` as above; once `stop` is set (it may be null) the running pieces are asked
// to stop and no other starts. With `progress` set, the progress of the earliest piece not
// yet printed is shown through it, as a run of the pieces one after the other would show
// it. Returns the statuses combined.
int run_pieces_in_processes(std::vector<batch_piece> pieces, const piece_runner& run,
                            const piece_schedule& schedule, const std::atomic<bool>* stop,
                            std::ostream& out, std::ostream& err,
                            const progress_sink& progress = {});
