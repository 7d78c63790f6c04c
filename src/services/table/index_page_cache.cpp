/*
 * Stamps a page from a running counter on each hit and each store, and makes room by dropping the
 * unheld page with the lowest stamp.
 */
#include "services/table/index_page_cache.h"

#include <utility>

namespace reelix {

std::shared_ptr<IndexPage> IndexPageCache::find(std::uint32_t page_no) {
  auto it = slots_.find(page_no);
  if (it == slots_.end()) return nullptr;
  it->second.last_use = ++clock_;
  return it->second.page;
}

void IndexPageCache::put(std::uint32_t page_no, std::shared_ptr<IndexPage> page) {
  auto it = slots_.find(page_no);
  // Replacing a page does not grow the map, so nothing is evicted for it.
  if (it != slots_.end()) {
    it->second = Slot{std::move(page), ++clock_};
    return;
  }
  if (slots_.size() >= capacity_) evict_one();
  slots_.emplace(page_no, Slot{std::move(page), ++clock_});
}

void IndexPageCache::evict_one() {
  auto victim = slots_.end();
  for (auto it = slots_.begin(); it != slots_.end(); ++it) {
    // The slot's own pointer counts as one; more means a holder elsewhere.
    if (it->second.page.use_count() > 1) continue;
    if (victim == slots_.end() || it->second.last_use < victim->second.last_use) victim = it;
  }
  if (victim != slots_.end()) slots_.erase(victim);
}

}  // namespace reelix
