/*
 * Keeps a map slot per cached page and a recency list naming only the pages not kept; eviction
 * walks that list alone, so a kept branch stays until it is replaced or cleared.
 */
#include "storage/index/index_page_cache.h"

#include <iterator>
#include <utility>

namespace reelix {

std::shared_ptr<IndexPage> IndexPageCache::find(std::uint32_t page_no) {
  auto it = slots_.find(page_no);
  if (it == slots_.end()) return nullptr;
  Slot& slot = it->second;
  // Splicing relinks the node without invalidating in_lru, so the slot needs no update.
  if (!slot.kept) lru_.splice(lru_.begin(), lru_, slot.in_lru);
  return slot.page;
}

void IndexPageCache::put(std::uint32_t page_no, std::shared_ptr<IndexPage> page) {
  auto it = slots_.find(page_no);
  if (it != slots_.end()) {
    if (it->second.kept) {
      --kept_;
    } else {
      lru_.erase(it->second.in_lru);
    }
    slots_.erase(it);
  }
  Slot slot;
  // Read the kind before the move below empties page; a branch over budget joins the list and can
  // be evicted like a leaf.
  slot.kept = page_kind(*page) == kBranchPage && kept_ < branch_budget_;
  slot.page = std::move(page);
  if (slot.kept) {
    ++kept_;
  } else {
    lru_.push_front(page_no);
    slot.in_lru = lru_.begin();
  }
  slots_.emplace(page_no, std::move(slot));
  if (lru_.size() > leaf_budget_) evict();
}

void IndexPageCache::evict() {
  // From the least recently used end, past pages still held elsewhere.
  for (auto at = std::prev(lru_.end()); lru_.size() > leaf_budget_;) {
    auto slot = slots_.find(*at);
    bool last = at == lru_.begin();
    // Taken before the erase below, which invalidates at.
    auto before = last ? at : std::prev(at);
    // A count of one means only the slot holds the page.
    if (slot->second.page.use_count() == 1) {
      slots_.erase(slot);
      lru_.erase(at);
    }
    if (last) break;
    at = before;
  }
}

void IndexPageCache::clear() {
  slots_.clear();
  lru_.clear();
  kept_ = 0;
}

}  // namespace reelix
