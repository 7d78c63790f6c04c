// IndexFile::sound: the full check of an index file, for tests and repairs: every
// page reached once, levels, order, bounds, the leaf chain, the free list and the
// counts in the header.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "storage/fault.h"
#include "storage/index/index_impl.h"

namespace reelix {

namespace {

// Walks the tree depth first, children left to right, so leaves come up in key order and the chain
// can be checked by remembering just the leaf before. The counters and seen_ are not reset, so an
// object is good for one run().
class TreeCheck {
 public:
  TreeCheck(const File& file, const IndexHeader& header, std::uint32_t max_recno)
      : file_(file),
        header_(header),
        layout_(header.key_length),
        max_recno_(max_recno),
        seen_(header.page_count, false) {}

  void run() {
    // Levels count down to 0 at the leaves, so a tree of height 3 has its root at level 2. The
    // root has no bounds to keep.
    subtree(header_.root, header_.height - 1, std::nullopt, std::nullopt);
    // The last leaf visited must end the chain with link 0.
    if (last_leaf_next_ != 0 || entries_ != header_.entry_count) index_corrupted();
    std::uint32_t free_pages = 0;
    for (std::uint32_t no = header_.free_head; no != 0; ++free_pages) {
      // A page already seen is in the tree as well or closes a loop in the list. Testing the range
      // first keeps the seen_ lookup inside the vector.
      if (no >= header_.page_count || seen_[no] || free_pages >= header_.free_count)
        index_corrupted();
      seen_[no] = true;
      IndexPage p;
      if (file_.read_into(std::uint64_t{no} * kIndexPageSize, p.bytes.data(), kIndexPageSize) !=
              kIndexPageSize ||
          get32(p.at(index_offset::crc)) != page_crc(p) || page_kind(p) != kFreePage)
        index_corrupted();
      no = page_link(p);
    }
    // Page 0 is the header and belongs to neither set: with 10 pages and 7 in the tree, 2 must be
    // free. A page that neither walk reached shows up here.
    if (free_pages != header_.free_count || reached_ + free_pages != header_.page_count - 1)
      index_corrupted();
  }

 private:
  using Bound = std::optional<std::string>;

  // Every full key of the subtree must lie in [low, high).
  void in_bounds(const char* key, const Bound& low, const Bound& high) const {
    const std::size_t e = layout_.full_key;
    if (low && std::memcmp(key, low->data(), e) < 0) index_corrupted();
    if (high && std::memcmp(key, high->data(), e) >= 0) index_corrupted();
  }

  void subtree(std::uint32_t no, unsigned level, const Bound& low, const Bound& high) {
    if (no == 0 || no >= header_.page_count || seen_[no]) index_corrupted();
    seen_[no] = true;
    ++reached_;
    IndexPage p = read_tree_page(file_, header_, layout_, no, level, max_recno_);
    std::size_t n = page_keys(p);
    if (level == 0) {
      if (n == 0 && no != header_.root) index_corrupted();
      if (n > 0) {
        // Comparing the first and last keys covers those between them as long as the page's keys
        // ascend.
        in_bounds(layout_.leaf_entry(p, 0), low, high);
        in_bounds(layout_.leaf_entry(p, n - 1), low, high);
      }
      // The first leaf must have no predecessor. After that the links must agree both ways: leaf 5
      // following leaf 4 needs prev 4, and leaf 4 must have linked to 5.
      if (page_prev(p) != last_leaf_ || last_leaf_next_ != (last_leaf_ == 0 ? 0 : no))
        index_corrupted();
      last_leaf_ = no;
      last_leaf_next_ = page_link(p);
      entries_ += n;
      return;
    }
    in_bounds(layout_.pair(p, 0), low, high);
    in_bounds(layout_.pair(p, n - 1), low, high);
    for (std::size_t i = 0; i <= n; ++i) {
      // Two pairs k0 and k1 part three children: [low, k0), [k0, k1) and [k1, high). The outer
      // children inherit the parent's own bounds.
      Bound child_low = i == 0 ? low : Bound(std::string(layout_.pair(p, i - 1), layout_.full_key));
      Bound child_high = i == n ? high : Bound(std::string(layout_.pair(p, i), layout_.full_key));
      subtree(layout_.child(p, i), level - 1, child_low, child_high);
    }
  }

  const File& file_;
  const IndexHeader& header_;
  IndexLayout layout_;
  std::uint32_t max_recno_;
  std::vector<bool> seen_;
  std::uint32_t reached_ = 0;
  std::uint32_t last_leaf_ = 0;
  std::uint32_t last_leaf_next_ = 0;
  std::uint64_t entries_ = 0;
};

}  // namespace

// An index not marked clean counts as unsound before any tree page is read. A null table skips the
// comparison of stamps.
bool IndexFile::sound(const std::filesystem::path& path, std::uint32_t max_recno,
                      const TableStamp* table) {
  try {
    File file(path, File::Mode::read_only, "SET INDEX");
    std::uint64_t file_size = file.size();
    IndexPage header_page;
    if (file_size < kIndexPageSize ||
        file.read_into(0, header_page.bytes.data(), kIndexPageSize) != kIndexPageSize)
      return false;
    IndexHeader header = decode_header(header_page, file_size);
    if (!header.clean) return false;
    if (table != nullptr && header.table != *table) return false;
    TreeCheck(file, header, max_recno).run();
    return true;
  } catch (const RuntimeFault&) {
    // Whatever the file's fault (missing, unreadable, damaged), it is not sound. Any
    // other exception is a fault of the program, not of the file, and goes on.
    return false;
  }
}

}  // namespace reelix
