// IndexPageCache: the few most recently used pages of one index file, by page number.
// A page that someone still holds (a cursor, a change in progress) is never evicted,
// so there is only ever one copy of a page in memory; the cache grows past its
// capacity rather than drop a held page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "services/table/index_format.h"

namespace reelix {

class IndexPageCache {
 public:
  explicit IndexPageCache(std::size_t capacity) : capacity_(capacity) {}

  // The cached page, or nullptr.
  std::shared_ptr<IndexPage> find(std::uint32_t page_no);
  // Caches `page` under page_no, replacing any copy, evicting an unheld page if full.
  void put(std::uint32_t page_no, std::shared_ptr<IndexPage> page);
  void clear() { slots_.clear(); }

 private:
  struct Slot {
    std::shared_ptr<IndexPage> page;
    std::uint64_t last_use = 0;
  };
  void evict_one();

  std::size_t capacity_;
  std::uint64_t clock_ = 0;
  std::unordered_map<std::uint32_t, Slot> slots_;
};

}  // namespace reelix
