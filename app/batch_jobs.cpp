#include "app/batch_jobs.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app/batch_run.h"
#include "report/report_file.h"

namespace {

constexpr std::chrono::milliseconds poll_pace{10};
// A worker whose check is inside one long step when the run is stopped closes its open
// reports with INTERRUPTED after this long; the program's own wait (quorvane_check_main.cpp)
// is longer, so the reports are closed before it ends and takes the worker with it.
constexpr std::chrono::milliseconds worker_grace{250};
constexpr std::size_t progress_capacity = 240;  // bytes of a progress text passed on

// What a worker prints, passed to the main process through a pipe: unlike a temporary
// file, a pipe cannot fill a disk or pass the process's file size limit, so a worker's
// lines reach the main process whatever the state of the disk.
class worker_channel {
 public:
  worker_channel() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    read_end_ = ends[0];
    write_end_ = ends[1];
    fcntl(read_end_, F_SETFL, fcntl(read_end_, F_GETFL) | O_NONBLOCK);
  }
  ~worker_channel() {
    close_write_end();
    if (read_end_ >= 0) ::close(read_end_);
  }
  worker_channel(const worker_channel&) = delete;
  worker_channel& operator=(const worker_channel&) = delete;

  bool ok() const { return read_end_ >= 0; }
  // In the main process once the worker runs: only the worker writes.
  void close_write_end() {
    if (write_end_ >= 0) ::close(write_end_);
    write_end_ = -1;
  }
  // In the worker: waits while the pipe is full, until the main process has taken some.
  void send(const std::string& words) const {
    const char* at = words.data();
    std::size_t left = words.size();
    while (left > 0) {
      const ssize_t n = ::write(write_end_, at, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      at += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  // In the main process: takes what has arrived so far. Once the worker has ended, this
  // takes the rest: everything it wrote is in the pipe by then.
  void take() {
    char block[4096];
    for (;;) {
      const ssize_t n = ::read(read_end_, block, sizeof block);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      text.append(block, static_cast<std::size_t>(n));
    }
  }
  std::string text;  // what has arrived

 private:
  int read_end_ = -1;
  int write_end_ = -1;
};

// What one running worker shares with the main process: the check it has come to, and its
// progress text, written by the worker and read by the main process. The version is odd
// while a text is being written: a reader that sees it change reads again later.
struct progress_slot {
  // The check the worker starts or runs (its number in the file), and the first it may not
  // start: the main process lowers it to take the later checks away.
  std::atomic<long> at{-1};
  std::atomic<long> limit{0};
  std::atomic<std::uint32_t> version{0};
  std::uint32_t size = 0;
  char text[progress_capacity] = {};

  void publish(const std::string& words) {
    const std::uint32_t v = version.load(std::memory_order_relaxed);
    version.store(v + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    size = static_cast<std::uint32_t>(std::min(words.size(), progress_capacity));
    std::memcpy(text, words.data(), size);
    version.store(v + 2, std::memory_order_release);
  }
  std::optional<std::string> read() const {
    const std::uint32_t before = version.load(std::memory_order_acquire);
    if (before % 2 != 0) return std::nullopt;
    std::string words(text, std::min<std::size_t>(size, progress_capacity));
    std::atomic_thread_fence(std::memory_order_acquire);
    if (version.load(std::memory_order_relaxed) != before) return std::nullopt;
    return words;
  }
};

// What the main process and its workers share: the stop flag and a progress slot per
// worker, in one mapping.
class shared_board {
 public:
  explicit shared_board(unsigned workers)
      : workers_(workers), size_(slots_at + workers * sizeof(progress_slot)) {
    memory_ = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory_ == MAP_FAILED) {
      memory_ = nullptr;
      return;
    }
    stop_ = new (memory_) std::atomic<bool>(false);
    slots_ =
        static_cast<progress_slot*>(static_cast<void*>(static_cast<char*>(memory_) + slots_at));
    for (unsigned k = 0; k < workers_; ++k) new (&slots_[k]) progress_slot;
  }
  ~shared_board() {
    if (memory_ != nullptr) munmap(memory_, size_);
  }
  shared_board(const shared_board&) = delete;
  shared_board& operator=(const shared_board&) = delete;

  bool ok() const { return memory_ != nullptr; }
  std::atomic<bool>& stop() const { return *stop_; }
  progress_slot& slot(unsigned k) const { return slots_[k]; }

 private:
  static constexpr std::size_t slots_at = 64;  // past the flag, aligned for the slots
  static_assert(alignof(progress_slot) <= slots_at && sizeof(std::atomic<bool>) <= slots_at);
  unsigned workers_;
  std::size_t size_;
  void* memory_ = nullptr;
  std::atomic<bool>* stop_ = nullptr;
  progress_slot* slots_ = nullptr;
};

enum class piece_state { waiting, running, done };

struct piece_run {
  explicit piece_run(const batch_piece& p) : piece(p) {}
  batch_piece piece;
  piece_state state = piece_state::waiting;
  pid_t pid = -1;
  unsigned slot = 0;
  long seen_at = -2;                                 // the check last seen running
  std::chrono::steady_clock::time_point seen_since;  // when it was first seen
  std::unique_ptr<worker_channel> out, err;
  int status = 0;
};

// In a worker: once the run is asked to stop, the reports still open after worker_grace
// are closed with INTERRUPTED; what the check writes after that is dropped.
void seal_reports_once_stopped(const std::atomic<bool>& stop) {
  std::thread([&stop] {
    while (!stop.load()) std::this_thread::sleep_for(poll_pace);
    std::this_thread::sleep_for(worker_grace);
    seal_open_reports();
  }).detach();
}

[[noreturn]] void run_worker(const piece_runner& run, const piece_run& r, const shared_board& board,
                             bool shows_progress) {
  seal_reports_once_stopped(board.stop());
  progress_slot& slot = board.slot(r.slot);
  const progress_sink progress = [&slot](const std::string& text) { slot.publish(text); };
  // The check is announced before the limit is read; the main process lowers the limit
  // before it reads the check: one of the two sees the other's write.
  const std::function<bool(long)> may_start = [&slot](long item) {
    slot.at.store(item);
    return item < slot.limit.load();
  };
  std::ostringstream o, e;
  int s = batch_error;
  try {
    s = run(r.piece, {o, e, &board.stop(), shows_progress ? progress : progress_sink{}, may_start});
  } catch (const std::bad_alloc&) {
    e << "quorvane-check: out of memory\n";
  }
  r.out->send(o.str());
  r.err->send(e.str());
  _exit(s);
}

// The end of `window` in a file of `items` checks; -1 when not known.
long window_end(const item_window& window, long items) {
  if (window.last >= 0) return window.last;
  return items > 0 ? items : -1;
}

// True when running piece `r` is worth cutting: its check has run `split_after`, and it is
// not the piece's first when that one pays for what the engine learns for every check (a
// new piece would pay that again). 0: at once, whatever the check.
bool worth_cutting(piece_run& r, const shared_board& board, const piece_schedule& schedule) {
  const std::chrono::milliseconds split_after = schedule.split_after;
  const auto now = std::chrono::steady_clock::now();
  const long at = board.slot(r.slot).at.load();
  if (at != r.seen_at) {
    r.seen_at = at;
    r.seen_since = now;
  }
  if (split_after.count() == 0) return true;
  const bool first = at <= r.piece.window.first;
  return (!first || !schedule.first_check_shared) && now - r.seen_since >= split_after;
}

// Takes the later half of the checks that running piece `r` has not started; the piece
// that makes them, or nothing when none is left to take.
std::optional<batch_piece> cut_piece(piece_run& r, long items, const shared_board& board) {
  const long end = window_end(r.piece.window, items);
  if (end < 0) return std::nullopt;
  progress_slot& slot = board.slot(r.slot);
  const long at = std::max(slot.at.load(), r.piece.window.first - 1);
  const long left = end - (at + 1);
  if (left < 1) return std::nullopt;
  const long cut = at + 1 + left / 2;
  slot.limit.store(std::min(cut, slot.limit.load()));
  // A check started before the worker saw the new limit runs; the cut goes after it.
  const long start = std::max(cut, slot.at.load() + 1);
  if (start >= end) return std::nullopt;
  r.piece.window.last = start;
  return batch_piece{r.piece.file, {start, end}, true};
}

}  // namespace

int run_pieces_in_processes(std::vector<batch_piece> pieces, const piece_runner& run,
                            const piece_schedule& schedule, const std::atomic<bool>* stop,
                            std::ostream& out, std::ostream& err, const progress_sink& progress) {
  const unsigned workers = std::max(schedule.workers, 1u);
  const shared_board board(workers);
  std::vector<bool> slot_taken(workers, false);
  std::vector<piece_run> runs;
  for (const batch_piece& p : pieces) runs.emplace_back(p);
  std::vector<long> items;  // per file, once counted: -2 not yet
  std::size_t printed = 0;
  unsigned running = 0;
  int status = batch_all_hold;
  auto stopping = [&] { return stop != nullptr && stop->load(); };
  auto show = [&](const std::string& text) {
    if (progress) progress(text);
  };
  auto items_of = [&](std::size_t file) {
    if (items.size() <= file) items.resize(file + 1, -2);
    if (items[file] == -2) items[file] = schedule.items_of ? schedule.items_of(file) : 0;
    return items[file];
  };
  auto first_waiting = [&] {
    std::size_t k = printed;
    while (k < runs.size() && runs[k].state != piece_state::waiting) ++k;
    return k;
  };
  const std::function<bool(long)> always = [](long) { return true; };
  out.flush();
  err.flush();
  while (printed < runs.size()) {
    // An idle worker with nothing waiting takes half of what is left of a long piece.
    if (running < workers && first_waiting() == runs.size() && !stopping() && board.ok()) {
      for (std::size_t k = printed; k < runs.size(); ++k) {
        piece_run& r = runs[k];
        if (r.state != piece_state::running || r.pid < 0 ||
            !worth_cutting(r, board, schedule))
          continue;
        if (std::optional<batch_piece> rest = cut_piece(r, items_of(r.piece.file), board)) {
          runs.emplace(runs.begin() + static_cast<long>(k) + 1, *rest);
          break;
        }
      }
    }
    for (std::size_t next = first_waiting(); running < workers && next < runs.size() && !stopping();
         next = first_waiting()) {
      piece_run& r = runs[next];
      r.out = std::make_unique<worker_channel>();
      r.err = std::make_unique<worker_channel>();
      r.state = piece_state::running;
      const bool can_fork = r.out->ok() && r.err->ok() && board.ok();
      if (can_fork) {
        r.slot = static_cast<unsigned>(std::find(slot_taken.begin(), slot_taken.end(), false) -
                                       slot_taken.begin());
        progress_slot& slot = board.slot(r.slot);
        slot.publish("");
        slot.at.store(-1);
        slot.limit.store(std::numeric_limits<long>::max());
      }
      const pid_t parent = getpid();
      const pid_t pid = can_fork ? fork() : -1;
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(batch_error);
        run_worker(run, r, board, static_cast<bool>(progress));
      }
      if (pid < 0) {
        // No process: this piece runs here, as on one processor.
        std::ostringstream o, e;
        r.status = run(r.piece, {o, e, stop, next == printed ? progress : progress_sink{}, always});
        r.out->text = o.str();
        r.err->text = e.str();
        r.state = piece_state::done;
      } else {
        r.out->close_write_end();
        r.err->close_write_end();
        r.pid = pid;
        slot_taken[r.slot] = true;
        ++running;
      }
    }
    if (stopping() && board.ok()) board.stop().store(true);
    for (std::size_t k = printed; k < runs.size(); ++k) {
      piece_run& r = runs[k];
      if (r.state != piece_state::running || r.pid < 0) continue;
      // Taken at every pass, so that a worker with more to say than a pipe holds goes on.
      r.out->take();
      r.err->take();
      int wait_status = 0;
      if (waitpid(r.pid, &wait_status, WNOHANG) != r.pid) continue;
      r.out->take();
      r.err->take();
      --running;
      slot_taken[r.slot] = false;
      r.state = piece_state::done;
      r.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : batch_error;
      if (!WIFEXITED(wait_status))
        r.err->text += "quorvane-check: a worker process ended by signal " +
                       std::to_string(WTERMSIG(wait_status)) + "\n";
    }
    while (printed < runs.size() && runs[printed].state == piece_state::done) {
      piece_run& r = runs[printed];
      show("");
      err << r.err->text << std::flush;
      out << r.out->text << std::flush;
      status = combined_status(status, r.status);
      r.out.reset();
      r.err.reset();
      ++printed;
    }
    if (printed < runs.size() && runs[printed].state == piece_state::running &&
        runs[printed].pid > 0)
      if (std::optional<std::string> text = board.slot(runs[printed].slot).read()) show(*text);
    if (running == 0 && (printed == runs.size() || stopping())) break;
    std::this_thread::sleep_for(poll_pace);
  }
  show("");
  return status;
}
