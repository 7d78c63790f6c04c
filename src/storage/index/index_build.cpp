// IndexBuilder and IndexFile::build: sort the entries in runs (spilled past the memory
// budget), merge them and bulk-load them level by level into a new file beside the
// old one, then flush it and rename it over.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "storage/fault.h"
#include "storage/file/file.h"
#include "storage/index/index.h"
#include "storage/index/index_builder.h"
#include "storage/index/index_format.h"

namespace reelix {

namespace {

// Writes pages in ascending order through a buffer, so a build costs few writes. Not
// larger ones: the page cache keeps what a write puts down in pieces as large as the
// write, and every later write of one page into such a piece walks all its blocks
// (stores after a build in 64 KiB writes cost a quarter less than after 256 KiB ones).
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
  static constexpr std::size_t kBatch = 16;
  File& file_;
  std::string buffer_;
  std::uint64_t offset_ = kIndexPageSize;  // page 0, the header, comes last
};

// Writes entry (key, recno) as a full key into out (layout.full_key bytes).
void put_full_key(const IndexLayout& layout, std::string_view key, std::uint32_t recno, char* out) {
  if (recno == 0) throw RuntimeFault(FaultKind::database, "invalid record number");
  std::memset(out, ' ', layout.key_length);
  key.substr(0, layout.key_length).copy(out, layout.key_length);
  put32_be(out + layout.key_length, recno);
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

// One run of full keys held in memory: filled, sorted, read back in order, emptied
// for the next run (its memory kept).
class Run {
 public:
  Run() = default;
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  virtual ~Run() = default;
  virtual void reserve(std::size_t n) = 0;
  virtual void add(const char* full) = 0;
  virtual std::size_t size() const = 0;
  virtual void sort() = 0;
  virtual void copy_key(std::size_t i, char* out) const = 0;  // the i-th in sorted order
  virtual void clear() = 0;
};

// Short keys (every catalogue key) are held whole, as W big-endian words each, so
// every comparison stays in one contiguous array and the sort is in place.
template <std::size_t W>
class WordRun final : public Run {
 public:
  explicit WordRun(std::size_t e) : e_(e) {}
  static constexpr std::size_t kEntryBytes = W * 8;

  void reserve(std::size_t n) override { items_.reserve(n); }
  void add(const char* full) override {
    std::array<char, W * 8> buffer{};
    std::memcpy(buffer.data(), full, e_);
    Item item;
    for (std::size_t k = 0; k < W; ++k) item[k] = load_big_endian(buffer.data() + 8 * k);
    items_.push_back(item);
  }
  std::size_t size() const override { return items_.size(); }
  void sort() override { std::sort(items_.begin(), items_.end()); }
  void copy_key(std::size_t i, char* out) const override {
    std::array<char, W * 8> buffer{};
    for (std::size_t k = 0; k < W; ++k) store_big_endian(buffer.data() + 8 * k, items_[i][k]);
    std::memcpy(out, buffer.data(), e_);
  }
  void clear() override { items_.clear(); }

 private:
  using Item = std::array<std::uint64_t, W>;
  std::size_t e_;
  std::vector<Item> items_;
};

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

  // The memory a sort takes per key besides the key: its handle and its place.
  static constexpr std::size_t kEntryBytes = 24 + 4;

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

// Long keys held flat, sorted through their order.
class FlatRun final : public Run {
 public:
  explicit FlatRun(std::size_t e) : e_(e) {}

  void reserve(std::size_t n) override { flat_.reserve(n * e_); }
  void add(const char* full) override { flat_.insert(flat_.end(), full, full + e_); }
  std::size_t size() const override { return flat_.size() / e_; }
  void sort() override { order_ = KeySorter(flat_, e_).sort(size()); }
  void copy_key(std::size_t i, char* out) const override {
    std::memcpy(out, flat_.data() + std::size_t{order_[i]} * e_, e_);
  }
  void clear() override {
    flat_.clear();
    order_.clear();
  }

 private:
  std::size_t e_;
  std::vector<char> flat_;
  std::vector<std::uint32_t> order_;
};

// The run for full keys of e bytes, and the memory it takes per key.
std::pair<std::unique_ptr<Run>, std::size_t> run_for(std::size_t e) {
  switch ((e + 7) / 8) {
    case 1:
      return {std::make_unique<WordRun<1>>(e), WordRun<1>::kEntryBytes};
    case 2:
      return {std::make_unique<WordRun<2>>(e), WordRun<2>::kEntryBytes};
    case 3:
      return {std::make_unique<WordRun<3>>(e), WordRun<3>::kEntryBytes};
    case 4:
      return {std::make_unique<WordRun<4>>(e), WordRun<4>::kEntryBytes};
    case 5:
      return {std::make_unique<WordRun<5>>(e), WordRun<5>::kEntryBytes};
    case 6:
      return {std::make_unique<WordRun<6>>(e), WordRun<6>::kEntryBytes};
    case 7:
      return {std::make_unique<WordRun<7>>(e), WordRun<7>::kEntryBytes};
    case 8:
      return {std::make_unique<WordRun<8>>(e), WordRun<8>::kEntryBytes};
    default:
      return {std::make_unique<FlatRun>(e), e + KeySorter::kEntryBytes};
  }
}

constexpr std::size_t kScratchChunk = std::size_t{1} << 20;

// A sorted run being read back: from memory, or from its stretch of a scratch file.
struct RunCursor {
  const Run* run = nullptr;
  std::size_t at = 0;
  const File* file = nullptr;
  std::uint64_t offset = 0;
  std::uint64_t left = 0;  // keys still in the file
  std::string buffer;
  std::size_t pos = 0;
  std::string key;  // the current key

  bool advance(std::size_t e) {
    if (run != nullptr) {
      if (at == run->size()) return false;
      run->copy_key(at++, key.data());
      return true;
    }
    if (left == 0) return false;
    if (pos == buffer.size()) {
      const std::uint64_t n =
          std::min<std::uint64_t>(left, std::max<std::size_t>(1, kScratchChunk / e));
      buffer.resize(n * e);
      if (file->read_into(offset, buffer.data(), buffer.size()) != buffer.size())
        throw RuntimeFault(FaultKind::database, "index build scratch cut short");
      offset += buffer.size();
      pos = 0;
    }
    std::memcpy(key.data(), buffer.data() + pos, e);
    pos += e;
    --left;
    return true;
  }
};

// The keys of all runs in one ascending stream; the same full key twice throws.
class Merge {
  // The heap's order: the cursor on the smallest key on top.
  struct Later {
    const Merge* merge;
    bool operator()(std::size_t a, std::size_t b) const {
      return std::memcmp(merge->cursors_[a].key.data(), merge->cursors_[b].key.data(), merge->e_) >
             0;
    }
  };

 public:
  Merge(std::vector<RunCursor> cursors, std::size_t e) : cursors_(std::move(cursors)), e_(e) {
    for (std::size_t i = 0; i < cursors_.size(); ++i) {
      cursors_[i].key.resize(e_);
      if (cursors_[i].advance(e_)) heap_.push_back(i);
    }
    std::make_heap(heap_.begin(), heap_.end(), Later{this});
    previous_.resize(e_);
  }

  // The next key, valid until the next call.
  const char* next() {
    if (heap_.empty()) throw RuntimeFault(FaultKind::database, "index build lost keys");
    std::pop_heap(heap_.begin(), heap_.end(), Later{this});
    RunCursor& c = cursors_[heap_.back()];
    if (started_ && std::memcmp(previous_.data(), c.key.data(), e_) == 0) duplicate_entry();
    started_ = true;
    previous_.swap(c.key);
    c.key.resize(e_);
    if (c.advance(e_)) {
      std::push_heap(heap_.begin(), heap_.end(), Later{this});
    } else {
      heap_.pop_back();
    }
    return previous_.data();
  }

 private:
  std::vector<RunCursor> cursors_;
  std::size_t e_;
  std::vector<std::size_t> heap_;
  std::string previous_;
  bool started_ = false;
};

// Splits `total` items into the fewest groups of at most `capacity`, as evenly as can
// be, so no page but a lone root is left nearly empty. Returns each group's start.
std::vector<std::size_t> even_groups(std::size_t total, std::size_t capacity) {
  std::size_t groups = std::max<std::size_t>(1, (total + capacity - 1) / capacity);
  std::vector<std::size_t> starts(groups + 1);
  for (std::size_t g = 0; g <= groups; ++g) starts[g] = total * g / groups;
  return starts;
}

// Writes every page of the tree from the n keys of the stream; returns the header that
// describes it.
IndexHeader bulk_load(File& file, const IndexLayout& layout, std::uint64_t n, Merge& keys) {
  const std::size_t e = layout.full_key;
  PageWriter writer(file);
  IndexPage page;
  std::uint32_t next_page = 1;

  // Each node of the level just written: its page and its leftmost leaf, whose
  // smallest key is the node's.
  struct Node {
    std::uint32_t page_no;
    std::size_t leaf;
  };
  std::vector<Node> level;
  std::vector<char> smallest;  // the smallest full key of each leaf
  std::vector<std::size_t> starts = even_groups(n, layout.leaf_fill);
  std::size_t leaves = starts.size() - 1;
  smallest.resize(leaves * e);
  for (std::size_t g = 0; g < leaves; ++g) {
    std::size_t count = starts[g + 1] - starts[g];
    format_page(page, kLeafPage, 0);
    set_page_keys(page, count);
    for (std::size_t k = 0; k < count; ++k) std::memcpy(layout.leaf_entry(page, k), keys.next(), e);
    if (count > 0) std::memcpy(smallest.data() + g * e, layout.leaf_entry(page, 0), e);
    set_page_prev(page, g == 0 ? 0 : next_page - 1);
    set_page_link(page, g + 1 == leaves ? 0 : next_page + 1);
    level.push_back(Node{next_page, g});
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
        std::memcpy(layout.pair(page, c - 1), smallest.data() + level[first + c].leaf * e, e);
        layout.set_child(page, c, level[first + c].page_no);
      }
      set_page_keys(page, children - 1);
      above.push_back(Node{next_page, level[first].leaf});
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

struct IndexBuilder::Stream {
  Stream(Target t, std::size_t budget)
      : target(std::move(t)), layout(target.key_length), run(run_for(layout.full_key)) {
    // A run's keys are counted in 32 bits by the long-key sort.
    capacity =
        std::clamp<std::size_t>(budget / run.second, 1, std::numeric_limits<std::uint32_t>::max());
  }
  Target target;
  IndexLayout layout;
  std::pair<std::unique_ptr<Run>, std::size_t> run;  // and the bytes it takes per key
  std::size_t capacity;                              // keys held before a spill
  std::optional<File> scratch;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spilled;  // offset, keys
  std::uint64_t scratch_end = 0;
  std::uint64_t total = 0;
  std::string full;  // the key being added
  bool sorted = false;
  std::exception_ptr sort_fault;
  bool written = false;
};

IndexBuilder::IndexBuilder(std::vector<Target> targets, std::uint64_t expected, std::size_t memory,
                           FaultPlan* faults)
    : faults_(faults) {
  std::size_t key_bytes = 0;
  for (const Target& t : targets) {
    if (t.key_length == 0) throw RuntimeFault(FaultKind::database, "zero length index key");
    if (t.key_length > kMaxIndexKeyLength || t.key_text.size() > kMaxIndexKeyText)
      throw RuntimeFault(FaultKind::expression, "expression error", "INDEX ON", t.key_text);
    key_bytes += t.key_length + 4;
  }
  // Every target gets a key from each record, so the budget is shared by key size:
  // all streams fill up, and spill, together.
  for (Target& t : targets) {
    const std::size_t share = static_cast<std::size_t>(static_cast<double>(memory) *
                                                       static_cast<double>(t.key_length + 4) /
                                                       static_cast<double>(key_bytes));
    auto stream = std::make_unique<Stream>(std::move(t), share);
    stream->full.resize(stream->layout.full_key);
    if (expected > 0)
      stream->run.first->reserve(
          static_cast<std::size_t>(std::min<std::uint64_t>(expected, stream->capacity)));
    streams_.push_back(std::move(stream));
  }
}

IndexBuilder::~IndexBuilder() = default;

void IndexBuilder::add(std::size_t target, std::string_view key, std::uint32_t recno) {
  Stream& s = *streams_.at(target);
  if (s.written) throw std::logic_error("index already written");
  put_full_key(s.layout, key, recno, s.full.data());
  if (s.total == std::numeric_limits<std::uint32_t>::max())
    throw RuntimeFault(FaultKind::database, "index file too large");
  s.sorted = false;
  if (s.run.first->size() == s.capacity) {
    // The run is full: it goes, sorted, to the end of the scratch file.
    Run& run = *s.run.first;
    run.sort();
    if (!s.scratch) s.scratch = File::scratch_beside(s.target.path, "INDEX ON", faults_);
    const std::size_t e = s.layout.full_key;
    const std::size_t per_chunk = std::max<std::size_t>(1, kScratchChunk / e);
    std::string chunk;
    const std::uint64_t first = s.scratch_end;
    for (std::size_t i = 0; i < run.size(); i += per_chunk) {
      const std::size_t n = std::min(per_chunk, run.size() - i);
      chunk.resize(n * e);
      for (std::size_t k = 0; k < n; ++k) run.copy_key(i + k, chunk.data() + k * e);
      s.scratch->write(s.scratch_end, chunk);
      s.scratch_end += chunk.size();
    }
    s.spilled.emplace_back(first, run.size());
    run.clear();
  }
  s.run.first->add(s.full.data());
  ++s.total;
}

void IndexBuilder::sort_all() {
  std::vector<std::thread> threads;
  threads.reserve(streams_.size());
  for (const auto& stream : streams_) {
    Stream& s = *stream;
    if (s.written || s.sorted) continue;
    try {
      threads.emplace_back([&s] {
        try {
          s.run.first->sort();
        } catch (...) {
          s.sort_fault = std::current_exception();
        }
        s.sorted = true;
      });
    } catch (const std::system_error&) {
      break;  // no thread to be had: write() sorts the rest
    }
  }
  for (std::thread& t : threads) t.join();
}

void IndexBuilder::write(std::size_t target) {
  Stream& s = *streams_.at(target);
  if (s.written) throw std::logic_error("index already written");
  s.written = true;
  if (s.sort_fault) std::rethrow_exception(s.sort_fault);
  if (!s.sorted) s.run.first->sort();
  std::vector<RunCursor> cursors;
  for (const auto& [offset, keys] : s.spilled) {
    RunCursor c;
    c.file = &*s.scratch;
    c.offset = offset;
    c.left = keys;
    cursors.push_back(std::move(c));
  }
  RunCursor in_memory;
  in_memory.run = s.run.first.get();
  cursors.push_back(std::move(in_memory));
  Merge keys(std::move(cursors), s.layout.full_key);
  File::replace(
      s.target.path, ".new", "INDEX ON",
      [&](File& file) {
        IndexHeader header = bulk_load(file, s.layout, s.total, keys);
        header.key_text = s.target.key_text;
        IndexPage first;
        encode_header(header, first);
        file.write(0, std::string_view(first.bytes.data(), kIndexPageSize));
      },
      faults_);
  s.run.first.reset();
  s.scratch.reset();
}

void IndexFile::build(const std::filesystem::path& path, std::string_view key_text,
                      std::size_t key_length, std::vector<IndexEntry> entries, FaultPlan* faults) {
  IndexBuilder builder({{path, std::string(key_text), key_length}}, entries.size(),
                       IndexBuilder::kDefaultMemory, faults);
  for (const IndexEntry& entry : entries) builder.add(0, entry.key, entry.recno);
  entries.clear();
  entries.shrink_to_fit();  // the keys are copied: give their memory back now
  builder.write(0);
}

}  // namespace reelix
