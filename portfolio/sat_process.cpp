#include "portfolio/sat_process.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <new>
#include <string>

#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "portfolio/result_wire.h"
#include "sat/sat_check.h"

namespace {

struct question {
  std::uint64_t number;
  std::int32_t output;
  std::int32_t kind;
  std::int64_t deadline;  // steady clock ticks: the clock is the same in both processes
};

struct reply_head {
  std::uint64_t number;
  std::uint64_t size;
};

std::atomic<bool>& stop_flag(void* shared) { return *static_cast<std::atomic<bool>*>(shared); }

bool send_all(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = send(fd, at, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool receive_all(int fd, void* data, std::size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = recv(fd, at, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The forked process: answers questions until its socket closes. It never returns: the
// copies of the parent's open files and objects are left as they are.
[[noreturn]] void serve(const sequential_netlist& netlist, int fd, std::atomic<bool>& stop) {
  try {
    std::unique_ptr<sat_engine> engine;
    question q{};
    while (receive_all(fd, &q, sizeof q)) {
      if (!engine) engine = std::make_unique<sat_engine>(netlist, sat_params{});
      run_control control;
      control.deadline = std::chrono::steady_clock::time_point(
          std::chrono::steady_clock::duration(q.deadline));
      control.stop = &stop;
      check_result result;
      try {
        result = engine->check(q.output, static_cast<property_kind>(q.kind), control);
      } catch (const std::bad_alloc&) {
        result = check_result{};
        result.stop(stop_reason::memory_limit);
      }
      result.engine = "sat";
      const std::string bytes = encode_result(result);
      const reply_head head{q.number, bytes.size()};
      if (!send_all(fd, &head, sizeof head) || !send_all(fd, bytes.data(), bytes.size())) break;
    }
  } catch (...) {
  }
  _exit(0);
}

}  // namespace

sat_process::sat_process(const sequential_netlist& netlist) : netlist_(netlist) {}

sat_process::~sat_process() { end(); }

bool sat_process::start() {
  shared_ = mmap(nullptr, sizeof(std::atomic<bool>), PROT_READ | PROT_WRITE,
                 MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared_ == MAP_FAILED) {
    shared_ = nullptr;
    return false;
  }
  new (shared_) std::atomic<bool>(false);
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return false;
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    close(pair[0]);
    close(pair[1]);
    return false;
  }
  if (pid == 0) {
    close(pair[0]);
    // The process ends with its parent, however the parent ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
    serve(netlist_, pair[1], stop_flag(shared_));
  }
  close(pair[1]);
  pid_ = pid;
  socket_ = pair[0];
  return true;
}

void sat_process::end() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
  if (shared_ != nullptr) munmap(shared_, sizeof(std::atomic<bool>));
  shared_ = nullptr;
  gone_ = true;
}

std::optional<check_result> sat_process::read_reply(std::chrono::milliseconds wait) {
  if (gone_ || socket_ < 0) return std::nullopt;
  pollfd p{socket_, POLLIN, 0};
  const int ready = poll(&p, 1, static_cast<int>(wait.count()));
  if (ready <= 0) return std::nullopt;
  reply_head head{};
  std::string bytes;
  check_result result;
  if (!receive_all(socket_, &head, sizeof head)) {
    end();
    return std::nullopt;
  }
  bytes.resize(head.size);
  if (!receive_all(socket_, bytes.data(), bytes.size()) || !decode_result(bytes, result)) {
    end();
    return std::nullopt;
  }
  answered_ = head.number;
  return result;
}

bool sat_process::ask(int output_index, property_kind kind,
                      std::chrono::steady_clock::time_point deadline) {
  // The previous question was told to stop: its answer comes soon, or the process is
  // stuck in a step that does not look at the flag and starts again.
  while (!gone_ && answered_ < asked_)
    if (!read_reply(std::chrono::milliseconds(2000))) end();
  // A process that has ended (with the thread that made it, say) is made again; what its
  // engine had learnt is lost. One found ended only now, by the question, too.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (gone_) {
      gone_ = false;
      asked_ = answered_ = 0;
    }
    if (pid_ < 0 && !start()) {
      end();
      return false;
    }
    stop_flag(shared_).store(false);
    const question q{++asked_, output_index, static_cast<std::int32_t>(kind),
                     static_cast<std::int64_t>(deadline.time_since_epoch().count())};
    if (send_all(socket_, &q, sizeof q)) return true;
    end();
  }
  return false;
}

std::optional<check_result> sat_process::answer(std::chrono::milliseconds wait) {
  if (answered_ == asked_) return std::nullopt;
  return read_reply(wait);
}

void sat_process::stop() {
  if (shared_ != nullptr) stop_flag(shared_).store(true);
}
