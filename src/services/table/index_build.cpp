// IndexFile::build: sorts the entries and bulk-loads them level by level into a new
// file beside the old one, then flushes it and renames it over.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "services/fault.h"
#include "services/table/file.h"
#include "services/table/index.h"
#include "services/table/index_format.h"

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

// The full keys, flat, in ascending order.
std::vector<char> sorted_full_keys(const IndexLayout& layout, std::vector<IndexEntry> entries) {
  const std::size_t e = layout.full_key;
  const std::size_t n = entries.size();
  std::vector<char> flat(n * e, ' ');
  for (std::size_t i = 0; i < n; ++i) {
    const IndexEntry& in = entries[i];
    if (in.recno == 0) throw RuntimeFault(FaultKind::database, "invalid record number");
    char* out = flat.data() + i * e;
    std::memcpy(out, in.key.data(), std::min(in.key.size(), layout.key_length));
    put32_be(out + layout.key_length, in.recno);
  }
  entries = {};

  // Sort small handles carrying each key's first eight bytes; most comparisons end
  // there without touching the keys themselves.
  struct Handle {
    std::uint64_t head;
    std::uint32_t index;
  };
  const std::size_t head = std::min<std::size_t>(8, e);
  std::vector<Handle> handles(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto* k = reinterpret_cast<const unsigned char*>(flat.data() + i * e);
    std::uint64_t h = 0;
    for (std::size_t b = 0; b < 8; ++b) h = (h << 8) | (b < head ? k[b] : 0);
    handles[i] = Handle{h, static_cast<std::uint32_t>(i)};
  }
  std::sort(handles.begin(), handles.end(), [&](const Handle& a, const Handle& b) {
    if (a.head != b.head) return a.head < b.head;
    return std::memcmp(flat.data() + a.index * e + head, flat.data() + b.index * e + head,
                       e - head) < 0;
  });

  std::vector<char> sorted(n * e);
  for (std::size_t i = 0; i < n; ++i) {
    std::memcpy(sorted.data() + i * e, flat.data() + std::size_t{handles[i].index} * e, e);
    if (i > 0 && std::memcmp(sorted.data() + (i - 1) * e, sorted.data() + i * e, e) == 0)
      throw RuntimeFault(FaultKind::database, "duplicate index entry");
  }
  return sorted;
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
IndexHeader bulk_load(File& file, const IndexLayout& layout, const std::vector<char>& keys) {
  const std::size_t e = layout.full_key;
  const std::size_t n = keys.size() / e;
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
    if (count > 0) std::memcpy(layout.leaf_entry(page, 0), keys.data() + starts[g] * e, count * e);
    set_page_prev(page, g == 0 ? 0 : next_page - 1);
    set_page_link(page, g + 1 == leaves ? 0 : next_page + 1);
    level.push_back(Node{next_page, keys.data() + starts[g] * e});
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
                      std::size_t key_length, std::vector<IndexEntry> entries) {
  if (key_length == 0) throw RuntimeFault(FaultKind::database, "zero length index key");
  if (key_length > kMaxIndexKeyLength || key_text.size() > kMaxIndexKeyText)
    throw RuntimeFault(FaultKind::expression, "expression error", "INDEX ON",
                       std::string(key_text));
  IndexLayout layout(key_length);
  std::vector<char> keys = sorted_full_keys(layout, std::move(entries));

  std::filesystem::path temporary = path;
  temporary += ".new";
  try {
    File file(temporary, File::Mode::create, "INDEX ON");
    IndexHeader header = bulk_load(file, layout, keys);
    header.key_text = std::string(key_text);
    IndexPage first;
    encode_header(header, first);
    file.write(0, std::string_view(first.bytes.data(), kIndexPageSize));
    file.flush();
    file.close();
    File::rename_over(temporary, path);
  } catch (...) {
    try {
      File::erase(temporary);
    } catch (...) {  // NOLINT(bugprone-empty-catch): the first fault is the one to report
    }
    throw;
  }
}

}  // namespace reelix
