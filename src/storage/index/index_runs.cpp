// The runs of the index build: short keys held whole as big-endian words and sorted
// in place, long keys held flat and sorted through handles; a cursor reading one run
// back, and the merge of many.
#include "storage/index/index_runs.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>

#include "storage/fault.h"
#include "storage/file/file.h"

namespace reelix {

namespace {

std::uint64_t load_big_endian(const char* p) {
  std::uint64_t w = 0;
  std::memcpy(&w, p, 8);
  return std::endian::native == std::endian::little ? __builtin_bswap64(w) : w;
}

void store_big_endian(char* p, std::uint64_t w) {
  if (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
  std::memcpy(p, &w, 8);
}

// A run's keys live in memory of their own, mapped for them and unmapped when they
// go: what a run lets go of is given back to the system at once, whatever the heap
// keeps, so the build's new files are written in the memory the runs gave back.
template <typename T>
struct MappedAllocator {
  using value_type = T;
  MappedAllocator() = default;
  template <typename U>
  explicit MappedAllocator(const MappedAllocator<U>& /*other*/) {}
  T* allocate(std::size_t n) {
    if (n == 0) return nullptr;
    void* p =
        ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    if (p != nullptr) ::munmap(p, n * sizeof(T));
  }
  bool operator==(const MappedAllocator& /*other*/) const { return true; }
};
template <typename T>
using MappedVector = std::vector<T, MappedAllocator<T>>;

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
  void release() override { decltype(items_)().swap(items_); }

 private:
  using Item = std::array<std::uint64_t, W>;
  std::size_t e_;
  MappedVector<Item> items_;
};

// Long keys are sorted by sixteen key bytes at a time: all handles by the first sixteen, then each
// large run that ties by the next sixteen, and so on; a small tied run is sorted by
// comparing its keys directly. Comparisons are mostly of integers in one small array,
// and a key is read from the big flat array only while its handle is still tied.
class KeySorter {
 public:
  KeySorter(const MappedVector<char>& flat, std::size_t e) : flat_(flat), e_(e) {}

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

  const MappedVector<char>& flat_;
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
  void release() override {
    decltype(flat_)().swap(flat_);
    std::vector<std::uint32_t>().swap(order_);
  }

 private:
  std::size_t e_;
  MappedVector<char> flat_;
  std::vector<std::uint32_t> order_;
};

}  // namespace

void duplicate_entry() {
  throw RuntimeFault(FaultKind::database, "duplicate index entry");
}

namespace {

template <std::size_t W>
std::pair<std::unique_ptr<Run>, std::size_t> word_run(std::size_t e) {
  return {std::make_unique<WordRun<W>>(e), WordRun<W>::kEntryBytes};
}

}  // namespace

std::pair<std::unique_ptr<Run>, std::size_t> run_for(std::size_t e) {
  using Make = std::pair<std::unique_ptr<Run>, std::size_t> (*)(std::size_t);
  static constexpr std::array<Make, 8> kWordRuns = {word_run<1>, word_run<2>, word_run<3>,
                                                    word_run<4>, word_run<5>, word_run<6>,
                                                    word_run<7>, word_run<8>};
  const std::size_t words = (e + 7) / 8;
  if (words <= kWordRuns.size()) return kWordRuns.at(words - 1)(e);
  return {std::make_unique<FlatRun>(e), e + KeySorter::kEntryBytes};
}

bool RunCursor::advance(std::size_t e) {
  if (run != nullptr) {
    if (at == run->size()) return false;
    run->copy_key(at++, key.data());
    return true;
  }
  if (left == 0) return false;
  if (pos == buffer.size()) {
    const std::uint64_t n =
        std::min<std::uint64_t>(left, std::max<std::size_t>(1, buffer_bytes / e));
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

Merge::Merge(std::vector<RunCursor> cursors, std::size_t e)
    : cursors_(std::move(cursors)),
      e_(e),
      heads_(cursors_.size()),
      ended_(cursors_.size()),
      losers_(std::max<std::size_t>(1, cursors_.size())) {
  const std::size_t k = cursors_.size();
  for (std::size_t i = 0; i < k; ++i) {
    cursors_[i].key.resize(e_);
    step(i);
  }
  previous_.resize(e_);
  if (k <= 1) return;
  // Nodes 1 .. k-1 above leaves k .. 2k-1; each keeps the loser of its match and
  // sends the winner up.
  std::vector<std::size_t> winners(2 * k);
  for (std::size_t i = 0; i < k; ++i) winners[k + i] = i;
  for (std::size_t n = k - 1; n >= 1; --n) {
    const std::size_t a = winners[2 * n];
    const std::size_t b = winners[2 * n + 1];
    const bool a_first = before(a, b);
    winners[n] = a_first ? a : b;
    losers_[n] = a_first ? b : a;
  }
  losers_[0] = winners[1];
}

void Merge::step(std::size_t run) {
  RunCursor& c = cursors_[run];
  ended_[run] = c.advance(e_) ? 0 : 1;
  if (ended_[run] != 0) return;
  std::array<char, kHead> head{};
  std::memcpy(head.data(), c.key.data(), std::min(kHead, e_));
  heads_[run] = {load_big_endian(head.data()), load_big_endian(head.data() + 8)};
}

bool Merge::before(std::size_t a, std::size_t b) const {
  if (ended_[a] != 0) return false;
  if (ended_[b] != 0) return true;
  if (heads_[a] != heads_[b]) return heads_[a] < heads_[b];
  return e_ > kHead && std::memcmp(cursors_[a].key.data() + kHead, cursors_[b].key.data() + kHead,
                                   e_ - kHead) < 0;
}

const char* Merge::next() {
  const std::size_t k = cursors_.size();
  const std::size_t w = losers_[0];
  if (k == 0 || ended_[w] != 0) throw RuntimeFault(FaultKind::database, "index build lost keys");
  RunCursor& c = cursors_[w];
  if (started_ && heads_[w] == previous_head_ &&
      std::memcmp(previous_.data(), c.key.data(), e_) == 0)
    duplicate_entry();
  started_ = true;
  previous_head_ = heads_[w];
  previous_.swap(c.key);
  c.key.resize(e_);
  step(w);
  // The winner's run plays its new key up from its leaf against the losers kept there.
  std::size_t candidate = w;
  for (std::size_t n = (w + k) / 2; n >= 1; n /= 2)
    if (before(losers_[n], candidate)) std::swap(losers_[n], candidate);
  losers_[0] = candidate;
  return previous_.data();
}

}  // namespace reelix
