// IndexPageCache: recently used pages of one index file, by page number. Branch pages
// (few, and on every search path) are kept up to a large budget; leaves are kept in
// least-recently-used order up to a small one. A page that someone still holds (a
// cursor, a change in progress) is never evicted, so there is only ever one copy of a
// page in memory; the cache grows past its budget rather than drop a held page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "storage/index/index_format.h"

namespace reelix {

class IndexPageCache {
 public:
  IndexPageCache(std::size_t leaf_budget, std::size_t branch_budget)
      : leaf_budget_(leaf_budget), branch_budget_(branch_budget) {}

  // The cached page, or nullptr.
  std::shared_ptr<IndexPage> find(std::uint32_t page_no);
  // Caches `page` under page_no, replacing any copy, evicting unheld leaves if full.
  void put(std::uint32_t page_no, std::shared_ptr<IndexPage> page);
  void clear();

 private:
  struct Slot {
    std::shared_ptr<IndexPage> page;
    bool kept = false;  // a branch within its budget: not in lru_
    std::list<std::uint32_t>::iterator in_lru;
  };
  void evict();

  std::size_t leaf_budget_;
  std::size_t branch_budget_;
  std::size_t kept_ = 0;
  std::list<std::uint32_t> lru_;  // most recent first
  std::unordered_map<std::uint32_t, Slot> slots_;
};

}  // namespace reelix
