// IndexFile::build: sorts the entries and bulk-loads them level by level into a new
// file beside the old one, then flushes it and renames it over.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "storage/fault.h"
#include "storage/file.h"
#include "storage/index.h"
#include "storage/index_format.h"

namespace reelix {

namespace {

// Writes pages in ascending order through a buffer, so a build costs few large writes.
class PageWriter {
 public:
  explicit PageWriter(File& file) : file_(file) { buffer_.reserve(kBatch * kIndexPageSize); }

  void add(IndexPage& page) {
    seal_page(page);
    buffer_.append(page.bytes.data(), kIndexPageSize);
    if (buffer_.size() >= kBatch * kIndexPageSize) drain();
  }
  void drain() {
    if (buffer_.empty()) return;
    file_.write(offset_, buffer_);
    offset_ += buffer_.size();
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBatch = 64;
  File& file_;
  std::string buffer_;
  std::uint64_t offset_ = kIndexPageSize;  // page 0, the header, comes last
};

// The full keys of the entries, flat, and the order that sorts them; no order when
// the flat keys are sorted already.
struct SortedKeys {
  std::vector<char> flat;
  std::vector<std::uint32_t> order;  // order[i]: the position in flat of the i-th key

  std::size_t size(std::size_t e) const { return flat.size() / e; }
  const char* at(std::size_t i, std::size_t e) const {
    return flat.data() + (order.empty() ? i : std::size_t{order[i]}) * e;
  }
};

// Writes entry `in` as a full key into out (layout.full_key bytes).
void put_full_key(const IndexLayout& layout, const IndexEntry& in, char* out) {
  if (in.recno == 0) throw RuntimeFault(FaultKind::database, "invalid record number");
  std::memset(out, ' ', layout.key_length);
  in.key.copy(out, layout.key_length);
  put32_be(out + layout.key_length, in.recno);
}

[[noreturn]] void duplicate_entry() {
  throw RuntimeFault(FaultKind::database, "duplicate index entry");
}

std::uint64_t load_big_endian(const char* p) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, 8);
  return std::endian::native == std::endian::little ? __builtin_bswap64(w) : w;
}

void store_big_endian(char* p, std::uint64_t w) {
  if (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  std::memcpy(p, &w, 8);
}

// Short keys (every catalogue key) are sorted whole, as W big-endian words each, so
// every comparison stays in one contiguous array and the result comes out in order.
template <std::size_t W>
SortedKeys sort_short_keys(const IndexLayout& layout, std::vector<IndexEntry> entries) {
  const std::size_t e = layout.full_key;
  using Item = std::array<std::uint64_t, W>;
  std::vector<Item> items(entries.size());
  std::array<char, W * 8> buffer{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    put_full_key(layout, entries[i], buffer.data());
    for (std::size_t k = 0; k < W; ++k) items[i][k] = load_big_endian(buffer.data() + 8 * k);
  }
  entries.clear();
  entries.shrink_to_fit();  // the keys are copied: give their memory back now
  std::sort(items.begin(), items.end());
  SortedKeys keys;
  keys.flat.resize(items.size() * e);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0 && items[i] == items[i - 1]) duplicate_entry();
    for (std::size_t k = 0; k < W; ++k) store_big_endian(buffer.data() + 8 * k, items[i][k]);
    std::memcpy(keys.flat.data() + i * e, buffer.data(), e);
  }
  return keys;
}

// Long keys are sorted by sixteen key bytes at a time: all handles by the first sixteen, then each
// large run that ties by the next sixteen, and so on; a small tied run is sorted by
// comparing its keys directly. Comparisons are mostly of integers in one small array,
// and a key is read from the big flat array only while its handle is still tied.
class KeySorter {
 public:
  KeySorter(const std::vector<char>& flat, std::size_t e) : flat_(flat), e_(e) {}

  std::vector<std::uint32_t> sort(std::size_t n) {
    handles_.resize(n);
    for (std::size_t i = 0; i < n; ++i) handles_[i].index = static_cast<std::uint32_t>(i);
    refine(0, n, 0);
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = handles_[i].index;
    return order;
  }

 private:
  static constexpr std::size_t kStep = 16;
  static constexpr std::size_t kSmallRun = 32;

  struct Handle {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t index;
  };

  const char* key(std::uint32_t i) const { return flat_.data() + static_cast<std::size_t>(i) * e_; }

  // Eight key bytes from offset on, big-endian, zero past the key's end.
  std::uint64_t word(const char* k, std::size_t offset) const {
    std::uint64_t w = 0;
    for (std::size_t b = offset; b < offset + 8; ++b)
      w = (w << 8) | (b < e_ ? static_cast<unsigned char>(k[b]) : 0U);
    return w;
  }

  void refine(std::size_t begin, std::size_t end, std::size_t offset) {
    for (std::size_t i = begin; i < end; ++i) {
      const char* k = key(handles_[i].index);
      handles_[i].high = word(k, offset);
      handles_[i].low = word(k, offset + 8);
    }
    auto first = handles_.begin() + static_cast<std::ptrdiff_t>(begin);
    auto last = handles_.begin() + static_cast<std::ptrdiff_t>(end);
    std::sort(first, last, [](const Handle& a, const Handle& b) {
      return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    const std::size_t next = offset + kStep;
    for (std::size_t run = begin; run < end;) {
      std::size_t tied = run + 1;
      while (tied < end && handles_[tied].high == handles_[run].high &&
             handles_[tied].low == handles_[run].low)
        ++tied;
      if (tied - run > 1) {
        if (next >= e_) duplicate_entry();
        if (tied - run <= kSmallRun) {
          sort_small(run, tied, next);
        } else {
          refine(run, tied, next);
        }
      }
      run = tied;
    }
  }

  void sort_small(std::size_t begin, std::size_t end, std::size_t offset) {
    auto first = handles_.begin() + static_cast<std::ptrdiff_t>(begin);
    auto last = handles_.begin() + static_cast<std::ptrdiff_t>(end);
    auto rest = [&](const Handle& h) { return key(h.index) + offset; };
    const std::size_t n = e_ - offset;
    std::sort(first, last, [&](const Handle& a, const Handle& b) {
      return std::memcmp(rest(a), rest(b), n) < 0;
    });
    for (auto h = first + 1; h < last; ++h)
      if (std::memcmp(rest(*(h - 1)), rest(*h), n) == 0) duplicate_entry();
  }

  const std::vector<char>& flat_;
  std::size_t e_;
  std::vector<Handle> handles_;
};

// Throws on a record number 0 and on the same full key twice.
SortedKeys sorted_full_keys(const IndexLayout& layout, std::vector<IndexEntry> entries) {
  const std::size_t e = layout.full_key;
  const std::size_t n = entries.size();
  if (n > std::numeric_limits<std::uint32_t>::max())
    throw RuntimeFault(FaultKind::database, "index file too large");
  switch ((e + 7) / 8) {
    case 1:
      return sort_short_keys<1>(layout, std::move(entries));
    case 2:
      return sort_short_keys<2>(layout, std::move(entries));
    case 3:
      return sort_short_keys<3>(layout, std::move(entries));
    case 4:
      return sort_short_keys<4>(layout, std::move(entries));
    case 5:
      return sort_short_keys<5>(layout, std::move(entries));
    case 6:
      return sort_short_keys<6>(layout, std::move(entries));
    case 7:
      return sort_short_keys<7>(layout, std::move(entries));
    case 8:
      return sort_short_keys<8>(layout, std::move(entries));
    default:
      break;
  }
  SortedKeys keys;
  keys.flat.resize(n * e);
  for (std::size_t i = 0; i < n; ++i) put_full_key(layout, entries[i], keys.flat.data() + i * e);
  entries.clear();
  entries.shrink_to_fit();  // the keys are copied: give their memory back now
  keys.order = KeySorter(keys.flat, e).sort(n);
  return keys;
}

// Splits `total` items into the fewest groups of at most `capacity`, as evenly as can
// be, so no page but a lone root is left nearly empty. Returns each group's start.
std::vector<std::size_t> even_groups(std::size_t total, std::size_t capacity) {
  std::size_t groups = std::max<std::size_t>(1, (total + capacity - 1) / capacity);
  std::vector<std::size_t> starts(groups + 1);
  for (std::size_t g = 0; g <= groups; ++g) starts[g] = total * g / groups;
  return starts;
}

// Writes every page of the tree; returns the header that describes it.
IndexHeader bulk_load(File& file, const IndexLayout& layout, const SortedKeys& keys) {
  const std::size_t e = layout.full_key;
  const std::size_t n = keys.size(e);
  PageWriter writer(file);
  IndexPage page;
  std::uint32_t next_page = 1;

  // Each node of the level just written: its page and its smallest full key.
  struct Node {
    std::uint32_t page_no;
    const char* smallest;
  };
  std::vector<Node> level;
  std::vector<std::size_t> starts = even_groups(n, layout.leaf_capacity);
  std::size_t leaves = starts.size() - 1;
  for (std::size_t g = 0; g < leaves; ++g) {
    std::size_t count = starts[g + 1] - starts[g];
    format_page(page, kLeafPage, 0);
    set_page_keys(page, count);
    for (std::size_t k = 0; k < count; ++k)
      std::memcpy(layout.leaf_entry(page, k), keys.at(starts[g] + k, e), e);
    set_page_prev(page, g == 0 ? 0 : next_page - 1);
    set_page_link(page, g + 1 == leaves ? 0 : next_page + 1);
    level.push_back(Node{next_page, count > 0 ? keys.at(starts[g], e) : nullptr});
    writer.add(page);
    ++next_page;
  }

  unsigned height = 1;
  while (level.size() > 1) {
    std::vector<Node> above;
    starts = even_groups(level.size(), layout.branch_capacity + 1);
    for (std::size_t g = 0; g + 1 < starts.size(); ++g) {
      format_page(page, kBranchPage, height);
      std::size_t first = starts[g];
      std::size_t children = starts[g + 1] - first;
      layout.set_child(page, 0, level[first].page_no);
      for (std::size_t c = 1; c < children; ++c) {
        std::memcpy(layout.pair(page, c - 1), level[first + c].smallest, e);
        layout.set_child(page, c, level[first + c].page_no);
      }
      set_page_keys(page, children - 1);
      above.push_back(Node{next_page, level[first].smallest});
      writer.add(page);
      ++next_page;
    }
    level = std::move(above);
    ++height;
  }
  writer.drain();

  IndexHeader header;
  header.key_length = layout.key_length;
  header.height = height;
  header.root = level.front().page_no;
  header.page_count = next_page;
  header.entry_count = n;
  return header;
}

}  // namespace

void IndexFile::build(const std::filesystem::path& path, std::string_view key_text,
                      std::size_t key_length, std::vector<IndexEntry> entries, FaultPlan* faults) {
  if (key_length == 0) throw RuntimeFault(FaultKind::database, "zero length index key");
  if (key_length > kMaxIndexKeyLength || key_text.size() > kMaxIndexKeyText)
    throw RuntimeFault(FaultKind::expression, "expression error", "INDEX ON",
                       std::string(key_text));
  IndexLayout layout(key_length);
  SortedKeys keys = sorted_full_keys(layout, std::move(entries));

  File::replace(
      path, ".new", "INDEX ON",
      [&](File& file) {
        IndexHeader header = bulk_load(file, layout, keys);
        header.key_text = std::string(key_text);
        IndexPage first;
        encode_header(header, first);
        file.write(0, std::string_view(first.bytes.data(), kIndexPageSize));
      },
      faults);
}

}  // namespace reelix
