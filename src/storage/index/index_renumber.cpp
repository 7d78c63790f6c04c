// Renumbering an index after records left the table: a pass over every page in file
// order, each record number mapped to its new one. A number n becomes n minus the
// removed numbers below it. That map keeps every live entry's order, and it keeps the
// separators in the branches true as well: a separator (key, q) lay above the entries
// to its left and at or below those to its right, and mapping q the same way keeps it
// so, whether q is still a record or one of the removed.
#include <algorithm>
#include <string>

#include "storage/index/index_impl.h"

namespace reelix {

namespace {

constexpr std::uint32_t kPagesPerRead = 64;  // 256 KiB

std::uint32_t renumbered(const std::vector<std::uint32_t>& removed, std::uint32_t recno) {
  const auto below = std::lower_bound(removed.begin(), removed.end(), recno) - removed.begin();
  return recno - static_cast<std::uint32_t>(below);
}

// Maps the record number at the end of each of `count` full keys spaced `stride`
// bytes apart from `first`; true when any changed.
bool renumber_keys(char* first, std::size_t count, std::size_t stride, std::size_t key_length,
                   const std::vector<std::uint32_t>& removed) {
  bool changed = false;
  for (std::size_t i = 0; i < count; ++i) {
    char* number = first + i * stride + key_length;
    const std::uint32_t was = get32_be(number);
    const std::uint32_t now = renumbered(removed, was);
    if (now != was) {
      put32_be(number, now);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

void IndexFile::Impl::renumber(const std::vector<std::uint32_t>& removed) {
  require_usable();
  if (removed.empty()) return;
  try {
    begin_change();
    // The pages change underneath the cache and under any cursor: both look again.
    cache.clear();
    // Each page is checked, renumbered and sealed where it lies in the block read.
    std::string block;
    for (std::uint32_t first = 1; first < header.page_count; first += kPagesPerRead) {
      const std::uint32_t n = std::min(kPagesPerRead, header.page_count - first);
      const std::size_t bytes = std::size_t{n} * kIndexPageSize;
      if (block.size() < bytes) block.resize(bytes);
      const std::uint64_t at = std::uint64_t{first} * kIndexPageSize;
      if (file.read_into(at, block.data(), bytes) != bytes) index_corrupted();
      bool block_changed = false;
      for (std::uint32_t k = 0; k < n; ++k) {
        char* raw = block.data() + std::size_t{k} * kIndexPageSize;
        const std::uint32_t crc = crc32c(raw + 4, kIndexPageSize - 4);
        if (get32(raw + index_offset::crc) != crc) index_corrupted();
        const std::size_t keys = get16(raw + index_offset::count);
        bool changed = false;
        switch (raw[index_offset::kind]) {
          case kLeafPage:
            if (keys > layout.leaf_capacity) index_corrupted();
            changed = renumber_keys(raw + index_offset::entries, keys, layout.full_key,
                                    layout.key_length, removed);
            break;
          case kBranchPage:
            if (keys > layout.branch_capacity) index_corrupted();
            changed = renumber_keys(raw + index_offset::entries, keys, layout.branch_entry,
                                    layout.key_length, removed);
            break;
          case kFreePage:
            break;
          default:
            index_corrupted();
        }
        if (!changed) continue;
        put32(raw + index_offset::crc, crc32c(raw + 4, kIndexPageSize - 4));
        block_changed = true;
      }
      if (block_changed) file.write(at, std::string_view(block.data(), bytes));
    }
    // The close flushes the pages before it marks the file clean; the disk may write
    // them from now on, so that the flush has little left to wait for.
    file.start_writeback(0, std::uint64_t{header.page_count} * kIndexPageSize);
    ++*epoch;
  } catch (...) {
    broken = true;
    throw;
  }
}

}  // namespace reelix
