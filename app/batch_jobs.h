// Parts of a batch run made in processes of their own, a few at a time, with what each
// prints held back until every earlier part has printed: the lines come in the order of
// a run that makes the parts one after the other. Processes, not threads: the libraries
// keep a BDD manager per circuit that one thread at a time may use, and the witness
// replay, the reports and the engines all go through it.
#pragma once

#include <atomic>
#include <functional>
#include <ostream>
#include <vector>

// One part: prints on `out` and `err`, stops soon once `stop` is set, returns a status of
// batch_run.h.
using batch_part = std::function<int(std::ostream& out, std::ostream& err,
                                     const std::atomic<bool>* stop)>;

// Runs `parts`, at most `workers` at once; once `stop` is set (it may be null) the running
// parts are asked to stop and no other starts. Returns the statuses combined.
int run_parts_in_processes(const std::vector<batch_part>& parts, unsigned workers,
                           const std::atomic<bool>* stop, std::ostream& out, std::ostream& err);
