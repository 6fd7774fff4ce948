#include "app/batch_jobs.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/batch_run.h"
#include "report/report_file.h"

namespace {

constexpr std::chrono::milliseconds poll_pace{10};
// A worker whose check is inside one long step when the run is stopped closes its open
// reports with INTERRUPTED after this long; the program's own wait (quorvane_check_main.cpp)
// is longer, so the reports are closed before it ends and takes the worker with it.
constexpr std::chrono::milliseconds worker_grace{250};
constexpr std::size_t progress_capacity = 240;  // bytes of a progress text passed on

// A temporary file that goes when closed.
struct scratch_file {
  std::FILE* file = std::tmpfile();
  ~scratch_file() {
    if (file != nullptr) std::fclose(file);
  }
  bool ok() const { return file != nullptr; }
  void write(const std::string& text) const {
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
      const ssize_t n = ::write(fileno(file), at, left);
      if (n <= 0) return;
      at += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  std::string read() const {
    std::string text;
    char block[4096];
    for (off_t at = 0;;) {
      const ssize_t n = pread(fileno(file), block, sizeof block, at);
      if (n <= 0) return text;
      text.append(block, static_cast<std::size_t>(n));
      at += n;
    }
  }
};

// The progress text of one running worker, written by the worker and read by the main
// process. The version is odd while a text is being written: a reader that sees it change
// reads again later.
struct progress_slot {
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
    slots_ = static_cast<progress_slot*>(
        static_cast<void*>(static_cast<char*>(memory_) + slots_at));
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

struct part_run {
  pid_t pid = -1;
  unsigned slot = 0;
  std::unique_ptr<scratch_file> out, err;
  std::optional<int> status;  // once ended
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

[[noreturn]] void run_worker(const batch_part& part, const part_run& r, const shared_board& board,
                             bool shows_progress) {
  seal_reports_once_stopped(board.stop());
  progress_slot& slot = board.slot(r.slot);
  const progress_sink progress = [&slot](const std::string& text) { slot.publish(text); };
  std::ostringstream o, e;
  int s = batch_error;
  try {
    s = part(o, e, &board.stop(), shows_progress ? progress : progress_sink{});
  } catch (const std::bad_alloc&) {
    e << "quorvane-check: out of memory\n";
  }
  r.out->write(o.str());
  r.err->write(e.str());
  _exit(s);
}

}  // namespace

int run_parts_in_processes(const std::vector<batch_part>& parts, unsigned workers,
                           const std::atomic<bool>* stop, std::ostream& out, std::ostream& err,
                           const progress_sink& progress) {
  workers = std::max(workers, 1u);
  const shared_board board(workers);
  std::vector<bool> slot_taken(workers, false);
  std::vector<part_run> runs(parts.size());
  std::size_t started = 0, printed = 0, running = 0;
  int status = batch_all_hold;
  auto stopping = [&] { return stop != nullptr && stop->load(); };
  auto show = [&](const std::string& text) {
    if (progress) progress(text);
  };
  out.flush();
  err.flush();
  while (printed < parts.size()) {
    while (running < workers && started < parts.size() && !stopping()) {
      part_run& r = runs[started];
      r.out = std::make_unique<scratch_file>();
      r.err = std::make_unique<scratch_file>();
      const bool can_fork = r.out->ok() && r.err->ok() && board.ok();
      if (can_fork) {
        r.slot = static_cast<unsigned>(
            std::find(slot_taken.begin(), slot_taken.end(), false) - slot_taken.begin());
        board.slot(r.slot).publish("");
      }
      const pid_t parent = getpid();
      const pid_t pid = can_fork ? fork() : -1;
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(batch_error);
        run_worker(parts[started], r, board, static_cast<bool>(progress));
      }
      if (pid < 0) {
        // No process: this part runs here, as on one processor.
        std::ostringstream o, e;
        r.status = parts[started](o, e, stop, started == printed ? progress : progress_sink{});
        r.out->write(o.str());
        r.err->write(e.str());
      } else {
        r.pid = pid;
        slot_taken[r.slot] = true;
        ++running;
      }
      ++started;
    }
    if (stopping() && board.ok()) board.stop().store(true);
    for (std::size_t k = printed; k < started; ++k) {
      part_run& r = runs[k];
      if (r.status || r.pid < 0) continue;
      int wait_status = 0;
      if (waitpid(r.pid, &wait_status, WNOHANG) != r.pid) continue;
      --running;
      slot_taken[r.slot] = false;
      r.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : batch_error;
      if (!WIFEXITED(wait_status))
        r.err->write("quorvane-check: a worker process ended by signal " +
                     std::to_string(WTERMSIG(wait_status)) + "\n");
    }
    while (printed < started && runs[printed].status) {
      part_run& r = runs[printed];
      show("");
      err << r.err->read() << std::flush;
      out << r.out->read() << std::flush;
      status = combined_status(status, *r.status);
      r.out.reset();
      r.err.reset();
      ++printed;
    }
    if (printed < started && runs[printed].pid > 0)
      if (std::optional<std::string> text = board.slot(runs[printed].slot).read()) show(*text);
    if (started == printed && (started == parts.size() || stopping())) break;
    std::this_thread::sleep_for(poll_pace);
  }
  show("");
  return status;
}
