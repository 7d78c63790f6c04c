// The page checksum: the processor's CRC instruction and the table-driven fallback
// must give the same CRC-32C, or a file written on one machine fails on another.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "storage/index/index_format.h"

namespace reelix {
namespace {

TEST(IndexChecksum, BothWaysGiveTheStandardCrc32c) {
  const std::string check = "123456789";
  EXPECT_EQ(crc32c(check.data(), check.size()), 0xE3069283U);
  EXPECT_EQ(crc32c_portable(check.data(), check.size()), 0xE3069283U);
  EXPECT_EQ(crc32c("", 0), 0U);

  std::mt19937 rng(5);
  std::string bytes(kIndexPageSize, '\0');
  std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<char>(rng()); });
  for (std::size_t n : {1U, 7U, 8U, 9U, 63U, 4092U, 4093U, 4096U})
    EXPECT_EQ(crc32c(bytes.data() + 1, n - 1), crc32c_portable(bytes.data() + 1, n - 1)) << n;
}

}  // namespace
}  // namespace reelix
