// TableStamp: what an index remembers of its table when it is closed clean (the record
// count and the file's size, modification time and inode number), so that a table
// changed since, by any program, is told apart without reading it.
#pragma once

#include <cstdint>

namespace reelix {

struct TableStamp {
  std::uint32_t count = 0;
  std::uint64_t size = 0;  // 0: no table recorded (never a table's size)
  std::int64_t mtime_ns = 0;
  std::uint64_t inode = 0;

  bool operator==(const TableStamp&) const = default;
};

}  // namespace reelix
