// The size bound a report gets when the user gives none: large enough for any report worth
// reading, small enough that a runaway check never fills the disk.
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::uint64_t default_report_bytes = std::uint64_t{1} << 30;  // 1 GiB
// Space left free on the report's file system for everything else on the machine.
inline constexpr std::uint64_t report_space_margin = std::uint64_t{100} << 20;  // 100 MiB
// The least bound given, however full the disk: room for the header and a few cases.
inline constexpr std::uint64_t least_report_bytes = std::uint64_t{64} << 10;  // 64 KiB

// The bound for a report written to `path`: 1 GiB, and never more than the free space of
// the file system that holds the path's folder less the margin (but at least 64 KiB).
// Where the free space cannot be read, 1 GiB.
std::uint64_t default_report_limit(const std::string& path);

// The same from the free bytes of the file system.
std::uint64_t report_limit_for_free_space(std::uint64_t free_bytes);
