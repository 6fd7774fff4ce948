// The SAT engine of one circuit in a process of its own, so that it runs beside the
// symbolic engine on another core: the BDD managers (the circuit's, whose tables the
// netlist holds, and the traversal's) are not made for two threads. The process is a fork
// of this one, so it starts with the netlist as it is; it makes its engine at its first
// question and keeps it, with its frames and its unrolling, for the next ones. It answers
// one question at a time and ends with this object, or with this process.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <sys/types.h>

#include "automaton/property.h"

class sequential_netlist;

class sat_process {
 public:
  // Borrows the netlist, which must outlive this object; the process starts at the first ask().
  explicit sat_process(const sequential_netlist& netlist);
  ~sat_process();
  sat_process(const sat_process&) = delete;
  sat_process& operator=(const sat_process&) = delete;

  // Sends a question, once the answer to the previous one is in (or its process is gone:
  // a new one is made); false when no process can be made.
  bool ask(int output_index, property_kind kind, std::chrono::steady_clock::time_point deadline);
  // The answer to the question asked last, waiting up to `wait` for it; nothing while it is
  // still being worked on, or when the process has ended without one.
  std::optional<check_result> answer(std::chrono::milliseconds wait);
  // Asks the running question to end now: its answer then comes unknown, soon.
  void stop();
  // True once the process has ended (it could not start, or it broke off) until the next ask().
  bool gone() const { return gone_; }

 private:
  bool start();
  void end();
  std::optional<check_result> read_reply(std::chrono::milliseconds wait);

  const sequential_netlist& netlist_;
  pid_t pid_ = -1;
  int socket_ = -1;                 // our end of the socket pair
  void* shared_ = nullptr;          // the stop flag, in memory both processes see
  std::uint64_t asked_ = 0;         // the number of the last question
  std::uint64_t answered_ = 0;      // the number of the last answer read
  bool gone_ = false;
};
