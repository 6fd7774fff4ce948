// What the memory and report bounds read: the process's resident memory and the free
// space of a report's file system.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include "automaton/memory_meter.h"
#include "report/report_limit.h"

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1} << 20;

TEST(MemoryMeter, ReadsTheResidentMemoryAndItsGrowth) {
  const std::uint64_t before = resident_bytes();
  ASSERT_GT(before, 0u);
  // Pages count once they are touched.
  const std::size_t size = 64 * MiB;
  std::unique_ptr<char[]> block(new char[size]);
  std::memset(block.get(), 1, size);
  EXPECT_GE(resident_bytes(), before + size / 2);
  EXPECT_GT(physical_memory_bytes(), 0u);
  EXPECT_EQ(default_memory_limit(), physical_memory_bytes() / 4 * 3);
  EXPECT_EQ(block[size - 1], 1);
}

TEST(ReportLimit, OneGibibyteAtMostAndTheFreeSpaceLessAMargin) {
  struct row {
    std::uint64_t free_bytes;
    std::uint64_t limit;
  };
  const row rows[] = {
      {0, least_report_bytes},                      // a full disk: still room for a header
      {50 * MiB, least_report_bytes},               // less than the margin
      {report_space_margin + 5 * MiB, 5 * MiB},     // the free space less the margin
      {report_space_margin + 2048 * MiB, 1024 * MiB},  // plenty: 1 GiB
  };
  for (const row& r : rows) EXPECT_EQ(report_limit_for_free_space(r.free_bytes), r.limit) << r.free_bytes;
  const std::string here = (std::filesystem::path(::testing::TempDir()) / "a.rst").string();
  const std::uint64_t limit = default_report_limit(here);
  EXPECT_GE(limit, least_report_bytes);
  EXPECT_LE(limit, default_report_bytes);
}

}  // namespace
