// Parts of a batch run made in processes of their own, a few at a time, with what each
// prints held back until every earlier part has printed: the lines come in the order of
// a run that makes the parts one after the other. Processes, not threads: the libraries
// keep a BDD manager per circuit that one thread at a time may use, and the witness
// replay, the reports and the engines all go through it.
#pragma once

#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Where a part shows how far its running check has come: each text replaces the one
// before, an empty text clears it.
using progress_sink = std::function<void(const std::string& text)>;

// One part: prints on `out` and `err`, shows its progress through `progress`, stops soon
// once `stop` is set, returns a status of batch_run.h.
using batch_part = std::function<int(std::ostream& out, std::ostream& err,
                                     const std::atomic<bool>* stop, const progress_sink& progress)>;

// Runs `parts`, at most `workers` at once; once `stop` is set (it may be null) the running
// parts are asked to stop and no other starts. With `progress` set, the progress of the
// earliest part not yet printed is shown through it, as a run of the parts one after the
// other would show it. Returns the statuses combined.
int run_parts_in_processes(const std::vector<batch_part>& parts, unsigned workers,
                           const std::atomic<bool>* stop, std::ostream& out, std::ostream& err,
                           const progress_sink& progress = {});
