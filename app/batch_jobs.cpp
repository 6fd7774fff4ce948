#include "app/batch_jobs.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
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

namespace {

constexpr std::chrono::milliseconds poll_pace{10};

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

struct part_run {
  pid_t pid = -1;
  std::unique_ptr<scratch_file> out, err;
  std::optional<int> status;  // once ended
};

// A flag in memory that the forked processes see too.
class shared_flag {
 public:
  shared_flag() {
    memory_ = mmap(nullptr, sizeof(std::atomic<bool>), PROT_READ | PROT_WRITE,
                   MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory_ == MAP_FAILED) memory_ = nullptr;
    if (memory_ != nullptr) new (memory_) std::atomic<bool>(false);
  }
  ~shared_flag() {
    if (memory_ != nullptr) munmap(memory_, sizeof(std::atomic<bool>));
  }
  std::atomic<bool>* get() const { return static_cast<std::atomic<bool>*>(memory_); }

 private:
  void* memory_ = nullptr;
};

}  // namespace

int run_parts_in_processes(const std::vector<batch_part>& parts, unsigned workers,
                           const std::atomic<bool>* stop, std::ostream& out, std::ostream& err) {
  shared_flag stop_all;
  std::vector<part_run> runs(parts.size());
  std::size_t started = 0, printed = 0, running = 0;
  int status = batch_all_hold;
  auto stopping = [&] { return stop != nullptr && stop->load(); };
  out.flush();
  err.flush();
  while (printed < parts.size()) {
    while (running < workers && started < parts.size() && !stopping()) {
      part_run& r = runs[started];
      r.out = std::make_unique<scratch_file>();
      r.err = std::make_unique<scratch_file>();
      const pid_t parent = getpid();
      const pid_t pid = r.out->ok() && r.err->ok() && stop_all.get() != nullptr ? fork() : -1;
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(batch_error);
        std::ostringstream o, e;
        int s = batch_error;
        try {
          s = parts[started](o, e, stop_all.get());
        } catch (const std::bad_alloc&) {
          e << "quorvane-check: out of memory\n";
        }
        r.out->write(o.str());
        r.err->write(e.str());
        _exit(s);
      }
      if (pid < 0) {
        // No process: this part runs here, as on one processor.
        std::ostringstream o, e;
        r.status = parts[started](o, e, stop);
        r.out->write(o.str());
        r.err->write(e.str());
      } else {
        r.pid = pid;
        ++running;
      }
      ++started;
    }
    if (stopping() && stop_all.get() != nullptr) stop_all.get()->store(true);
    for (std::size_t k = printed; k < started; ++k) {
      part_run& r = runs[k];
      if (r.status || r.pid < 0) continue;
      int wait_status = 0;
      if (waitpid(r.pid, &wait_status, WNOHANG) != r.pid) continue;
      --running;
      r.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : batch_error;
      if (!WIFEXITED(wait_status))
        r.err->write("quorvane-check: a worker process ended by signal " +
                     std::to_string(WTERMSIG(wait_status)) + "\n");
    }
    while (printed < started && runs[printed].status) {
      part_run& r = runs[printed];
      err << r.err->read() << std::flush;
      out << r.out->read() << std::flush;
      status = combined_status(status, *r.status);
      r.out.reset();
      r.err.reset();
      ++printed;
    }
    if (started == printed && (started == parts.size() || stopping())) break;
    std::this_thread::sleep_for(poll_pace);
  }
  return status;
}
