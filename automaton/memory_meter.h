// The memory this process holds, as the memory bound of a run reads it: the resident set
// (pages in physical memory), which is what grows when an exploration fills the machine.
#pragma once

#include <chrono>
#include <cstdint>

// Resident bytes now, read from /proc/self/statm; 0 where that cannot be read.
std::uint64_t resident_bytes();

// Resident bytes as last read, read again only when `max_age` has passed since then (at
// `now`): cheap enough for every poll of a running check. Safe from any thread.
std::uint64_t recent_resident_bytes(std::chrono::steady_clock::time_point now,
                                    std::chrono::milliseconds max_age = std::chrono::milliseconds(5));

// Bytes of physical memory of the machine; 0 where unknown.
std::uint64_t physical_memory_bytes();

// A memory bound that leaves the machine usable: three quarters of its physical memory
// (0, no bound, where that is unknown).
std::uint64_t default_memory_limit();

// Hands the allocator's free pages back to the system, so that the resident memory falls
// after a large run has freed what it held (the allocator keeps them otherwise): a run
// that follows one the memory bound stopped then starts under the bound.
void return_free_memory();
