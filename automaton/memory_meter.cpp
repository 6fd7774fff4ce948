/*
 * Reads the process's resident set from the kernel and keeps the last figure in atomics, so that
 * frequent polls skip the file while the figure is young enough. The flag ever_read guards the
 * other two: it is stored last with release and loaded first with acquire, so a reader that sees
 * it set also sees a stored figure. Clearing it makes the next poll read afresh.
 */
#include "automaton/memory_meter.h"

#include <atomic>
#include <cstdio>

#include <malloc.h>
#include <unistd.h>

namespace {

// The last reading and when it was made, in steady-clock ticks; a race between two
// readers only reads the file twice.
std::atomic<std::uint64_t> last_bytes{0};
std::atomic<std::chrono::steady_clock::rep> last_read{0};
std::atomic<bool> ever_read{false};

std::uint64_t page_bytes() {
  const long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? static_cast<std::uint64_t>(size) : 4096;
}

}  // namespace

std::uint64_t resident_bytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long long total = 0, resident = 0;
  const int read = std::fscanf(statm, "%llu %llu", &total, &resident);
  std::fclose(statm);
  return read == 2 ? resident * page_bytes() : 0;
}

std::uint64_t recent_resident_bytes(std::chrono::steady_clock::time_point now,
                                    std::chrono::milliseconds max_age) {
  const auto ticks = now.time_since_epoch().count();
  const auto age = std::chrono::duration_cast<std::chrono::steady_clock::duration>(max_age).count();
  // The age test is strict: with a max_age of 5 ms, a poll 3 ms after the last reading returns the
  // kept figure and one exactly 5 ms after reads again.
  if (ever_read.load(std::memory_order_acquire) &&
      ticks - last_read.load(std::memory_order_relaxed) < age)
    return last_bytes.load(std::memory_order_relaxed);
  const std::uint64_t bytes = resident_bytes();
  last_bytes.store(bytes, std::memory_order_relaxed);
  last_read.store(ticks, std::memory_order_relaxed);
  ever_read.store(true, std::memory_order_release);
  return bytes;
}

std::uint64_t physical_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  return pages > 0 ? static_cast<std::uint64_t>(pages) * page_bytes() : 0;
}

// Dividing before multiplying keeps the product within 64 bits, and an unknown size of 0 stays 0.
std::uint64_t default_memory_limit() { return physical_memory_bytes() / 4 * 3; }

void return_free_memory() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  // The next poll reads the fallen figure, not the one kept from before.
  ever_read.store(false, std::memory_order_release);
}
