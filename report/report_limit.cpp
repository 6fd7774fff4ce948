/*
 * Derives a report's size bound from the space that statvfs gives for its folder.
 */
#include "report/report_limit.h"

#include <algorithm>
#include <filesystem>

#include <sys/statvfs.h>

std::uint64_t report_limit_for_free_space(std::uint64_t free_bytes) {
  // With 600 MiB free the bound is 500 MiB; with 50 MiB the unsigned difference would wrap, so
  // room is 0 and the bound 64 KiB.
  const std::uint64_t room = free_bytes > report_space_margin ? free_bytes - report_space_margin : 0;
  return std::max(least_report_bytes, std::min(default_report_bytes, room));
}

std::uint64_t default_report_limit(const std::string& path) {
  // The report may not exist yet: its folder tells the file system.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  struct statvfs space {};
  if (statvfs(folder.c_str(), &space) != 0) return default_report_bytes;
  const std::uint64_t free_bytes =
      static_cast<std::uint64_t>(space.f_bavail) * static_cast<std::uint64_t>(space.f_frsize);
  return report_limit_for_free_space(free_bytes);
}
