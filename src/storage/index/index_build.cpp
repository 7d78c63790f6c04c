// IndexBuilder and IndexFile::build: sort the entries in runs (spilled past the memory
// budget), merge them and bulk-load them into a new file beside the old one, the
// leaves in order and each branch page as its last child is written, then flush it
// and rename it over.
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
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
#include "storage/index/index_runs.h"
#include "storage/side_by_side.h"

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

// Runs are written to and read back from their scratch file in pieces of this size.
constexpr std::size_t kScratchChunk = std::size_t{1} << 20;

// The tree a bulk load writes, level by level from the leaves up: each level splits
// the nodes of the one below into the fewest pages that hold them, as evenly as can
// be (so no page but a lone root is left nearly empty), and its pages are numbered
// after those of the level below.
class TreeShape {
 public:
  TreeShape(std::uint64_t n, const IndexLayout& layout) {
    std::uint64_t items = n;
    std::uint32_t first_page = 1;
    std::uint64_t capacity = layout.leaf_fill;
    while (true) {
      const std::uint64_t count = std::max<std::uint64_t>(1, (items + capacity - 1) / capacity);
      levels_.push_back({items, count, first_page});
      first_page += static_cast<std::uint32_t>(count);
      if (count == 1) break;
      items = count;
      capacity = layout.branch_capacity + 1;
    }
  }
  std::size_t height() const { return levels_.size(); }
  std::uint64_t pages(std::size_t level) const { return levels_[level].pages; }
  std::uint32_t page_no(std::size_t level, std::uint64_t page) const {
    return levels_[level].first_page + static_cast<std::uint32_t>(page);
  }
  std::uint32_t page_count() const {
    return levels_.back().first_page + static_cast<std::uint32_t>(levels_.back().pages);
  }
  // How many items of the level below the level's page holds.
  std::size_t items_in(std::size_t level, std::uint64_t page) const {
    const Level& l = levels_[level];
    return static_cast<std::size_t>(l.items * (page + 1) / l.pages - l.items * page / l.pages);
  }

 private:
  struct Level {
    std::uint64_t items;  // the keys (leaves) or the nodes below (branches)
    std::uint64_t pages;
    std::uint32_t first_page;
  };
  std::vector<Level> levels_;
};

// The branch levels while the leaves stream in: one open page a level, written once
// its last child is in, which sends it up in turn. So a load holds a page a level
// whatever the number of keys.
class BranchLevels {
 public:
  BranchLevels(File& file, const IndexLayout& layout, const TreeShape& shape)
      : file_(file), layout_(layout), shape_(shape), open_(shape.height()) {
    for (Open& o : open_) o.smallest.resize(layout.full_key);
  }

  // The node just written at `level - 1`, page `page_no`, whose smallest full key
  // is `smallest`, joins its parent.
  void add(std::size_t level, std::uint32_t page_no, const char* smallest) {
    if (level == shape_.height()) return;  // the root
    Open& o = open_[level];
    if (o.children == 0) {
      format_page(o.page, kBranchPage, static_cast<unsigned>(level));
      layout_.set_child(o.page, 0, page_no);
      std::memcpy(o.smallest.data(), smallest, layout_.full_key);
    } else {
      std::memcpy(layout_.pair(o.page, o.children - 1), smallest, layout_.full_key);
      layout_.set_child(o.page, o.children, page_no);
    }
    if (++o.children < shape_.items_in(level, o.written)) return;
    set_page_keys(o.page, o.children - 1);
    seal_page(o.page);
    const std::uint32_t own = shape_.page_no(level, o.written);
    file_.write(std::uint64_t{own} * kIndexPageSize,
                std::string_view(o.page.bytes.data(), kIndexPageSize));
    ++o.written;
    o.children = 0;
    add(level + 1, own, o.smallest.data());
  }

 private:
  struct Open {
    IndexPage page;
    std::size_t children = 0;
    std::uint64_t written = 0;  // pages of the level already written
    std::string smallest;       // the smallest full key under the open page
  };
  File& file_;
  const IndexLayout& layout_;
  const TreeShape& shape_;
  std::vector<Open> open_;  // [0] unused: the leaves go through the page writer
};

// Writes every page of the tree from the n keys of the stream; returns the header that
// describes it.
IndexHeader bulk_load(File& file, const IndexLayout& layout, std::uint64_t n, Merge& keys) {
  const std::size_t e = layout.full_key;
  const TreeShape shape(n, layout);
  PageWriter writer(file);
  BranchLevels branches(file, layout, shape);
  IndexPage page;
  std::string smallest(e, '\0');
  const std::uint64_t leaves = shape.pages(0);
  for (std::uint64_t g = 0; g < leaves; ++g) {
    const std::size_t count = shape.items_in(0, g);
    const std::uint32_t page_no = shape.page_no(0, g);
    format_page(page, kLeafPage, 0);
    set_page_keys(page, count);
    for (std::size_t k = 0; k < count; ++k) std::memcpy(layout.leaf_entry(page, k), keys.next(), e);
    if (count > 0) std::memcpy(smallest.data(), layout.leaf_entry(page, 0), e);
    set_page_prev(page, g == 0 ? 0 : page_no - 1);
    set_page_link(page, g + 1 == leaves ? 0 : page_no + 1);
    writer.add(page);
    branches.add(1, page_no, smallest.data());
  }
  writer.drain();

  IndexHeader header;
  header.key_length = layout.key_length;
  header.height = static_cast<unsigned>(shape.height());
  header.root = shape.page_no(shape.height() - 1, 0);
  header.page_count = shape.page_count();
  header.entry_count = n;
  return header;
}

}  // namespace

struct IndexBuilder::Stream {
  explicit Stream(Target t) : target(std::move(t)), layout(target.key_length) {
    auto made = run_for(layout.full_key);
    run = std::move(made.first);
    entry_bytes = made.second;
    full.resize(layout.full_key);
  }
  Target target;
  IndexLayout layout;
  std::unique_ptr<Run> run;    // being filled
  std::unique_ptr<Run> spare;  // the second run, when two share the memory; null while away
  bool two_runs = false;
  std::size_t entry_bytes = 0;
  std::size_t capacity = 0;  // keys in a run
  // Written by the spiller while the keys come in, read by write() after it is idle.
  std::optional<File> scratch;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spilled;  // offset, keys
  std::uint64_t scratch_end = 0;
  std::uint64_t total = 0;
  std::string full;  // the key being added
  bool adding_done = false;
  std::optional<File::Replacement> new_file;  // written, not yet in place
  std::exception_ptr fault;                   // of writing new_file on a thread
  bool prepared() const { return new_file.has_value() || fault != nullptr; }
  bool written = false;
};

// Takes full runs and spills them on a thread of its own, one at a time in the order
// handed over, while the keys of the next runs come in; each run goes back, emptied,
// to its stream as the spare. While it has work, the build's file writes happen on
// this thread only; the caller writes when it is idle. Without a thread to be had, a
// run is spilled at once on the caller's.
struct IndexBuilder::Spiller {
  Spiller() {
    try {
      thread = std::thread([this] { work(); });
    } catch (const std::system_error&) {  // NOLINT(bugprone-empty-catch): spills inline
    }
  }
  ~Spiller() {
    {
      const std::scoped_lock lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
  }
  Spiller(const Spiller&) = delete;
  Spiller& operator=(const Spiller&) = delete;

  // The stream's run is full: it goes to be spilled and the spare takes its place,
  // once the spare is back from its own spill.
  void spill(Stream& s) {
    if (!thread.joinable()) {
      spill_run(s, *s.run);
      return;
    }
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return s.spare != nullptr || fault; });
    if (fault) std::rethrow_exception(fault);
    jobs.emplace_back(&s, std::exchange(s.run, std::move(s.spare)));
    lock.unlock();
    wake.notify_all();
  }

  // Sorts a full run and appends it to the end of its stream's scratch file.
  static void spill_run(Stream& s, Run& run) {
    run.sort();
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

  // Waits until every run handed over is on disk; rethrows the first spill's fault.
  void finish() {
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return (jobs.empty() && !busy) || fault; });
    if (fault) std::rethrow_exception(fault);
  }

 private:
  void work() {
    std::unique_lock lock(mutex);
    while (true) {
      wake.wait(lock, [&] { return stopping || !jobs.empty(); });
      if (stopping) return;  // a build given up: what is left need not be written
      auto [stream, run] = std::move(jobs.front());
      jobs.pop_front();
      busy = true;
      const bool failed = fault != nullptr;
      lock.unlock();
      std::exception_ptr error;
      if (!failed) {
        try {
          spill_run(*stream, *run);
        } catch (...) {
          error = std::current_exception();
        }
      }
      run->clear();
      lock.lock();
      if (error && !fault) fault = error;
      stream->spare = std::move(run);
      busy = false;
      wake.notify_all();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::pair<Stream*, std::unique_ptr<Run>>> jobs;
  bool busy = false;
  bool stopping = false;
  std::exception_ptr fault;
  std::thread thread;  // last: started once the rest is ready
};

IndexBuilder::IndexBuilder(std::vector<Target> targets, std::uint64_t expected, std::size_t memory,
                           FaultPlan* faults)
    : memory_(memory), faults_(faults) {
  for (const Target& t : targets) {
    if (t.key_length == 0) throw RuntimeFault(FaultKind::database, "zero length index key");
    if (t.key_length > kMaxIndexKeyLength || t.key_text.size() > kMaxIndexKeyText)
      throw RuntimeFault(FaultKind::expression, "expression error", "INDEX ON", t.key_text);
  }
  std::size_t per_record = 0;
  for (Target& t : targets) {
    streams_.push_back(std::make_unique<Stream>(std::move(t)));
    per_record += streams_.back()->entry_bytes;
  }
  // Every target gets a key from each record, so every run holds the keys of as many
  // records, and the runs of all targets fill up, and spill, together. When the keys
  // do not all fit, two runs a target share the memory: one fills while the other is
  // sorted and written aside.
  const std::size_t whole = std::max<std::size_t>(1, memory / std::max<std::size_t>(1, per_record));
  const bool fits = expected > 0 && expected <= whole;
  const std::size_t capacity =
      std::min<std::size_t>(fits ? whole : std::max<std::size_t>(1, whole / 2),
                            std::numeric_limits<std::uint32_t>::max());
  for (const auto& stream : streams_) {
    Stream& s = *stream;
    s.capacity = capacity;
    s.run->reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, capacity)));
    if (!fits) {
      s.two_runs = true;
      s.spare = run_for(s.layout.full_key).first;
      s.spare->reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, capacity)));
    }
  }
}

IndexBuilder::~IndexBuilder() = default;

void IndexBuilder::add(std::size_t target, std::string_view key, std::uint32_t recno) {
  Stream& s = *streams_.at(target);
  if (s.adding_done) throw std::logic_error("index already written");
  put_full_key(s.layout, key, recno, s.full.data());
  if (s.total == std::numeric_limits<std::uint32_t>::max())
    throw RuntimeFault(FaultKind::database, "index file too large");
  if (s.run->size() == s.capacity) {
    // The run is full: it goes, sorted, to the end of the scratch file.
    if (!s.scratch) s.scratch = File::scratch_beside(s.target.path, "INDEX ON", faults_);
    if (!s.two_runs) {
      Spiller::spill_run(s, *s.run);
    } else {
      if (!spiller_) spiller_ = std::make_unique<Spiller>();
      spiller_->spill(s);
    }
  }
  s.run->add(s.full.data());
  ++s.total;
}

void IndexBuilder::finish_spills() {
  if (spiller_) spiller_->finish();
  // No more keys come: the spare runs' memory goes back before the files are written.
  for (const auto& stream : streams_) {
    stream->adding_done = true;
    if (stream->spare) stream->spare->release();
  }
}

void IndexBuilder::prepare(Stream& s, std::size_t streams) {
  s.run->sort();
  // The runs read back from the scratch files share a quarter of the memory.
  const std::size_t buffer_bytes = std::clamp<std::size_t>(
      memory_ / 4 / streams / (s.spilled.size() + 1), kIndexPageSize * 16, kScratchChunk);
  std::vector<RunCursor> cursors;
  for (const auto& [offset, keys] : s.spilled) {
    RunCursor c;
    c.file = &*s.scratch;
    c.offset = offset;
    c.left = keys;
    c.buffer_bytes = buffer_bytes;
    cursors.push_back(std::move(c));
  }
  RunCursor in_memory;
  in_memory.run = s.run.get();
  cursors.push_back(std::move(in_memory));
  Merge keys(std::move(cursors), s.layout.full_key);
  s.new_file.emplace(
      s.target.path, ".new", "INDEX ON",
      [&](File& file) {
        IndexHeader header = bulk_load(file, s.layout, s.total, keys);
        header.key_text = s.target.key_text;
        IndexPage first;
        encode_header(header, first);
        file.write(0, std::string_view(first.bytes.data(), kIndexPageSize));
      },
      faults_);
  s.run.reset();
  s.spare.reset();
  s.scratch.reset();
}

void IndexBuilder::write_all() {
  finish_spills();
  std::vector<Stream*> waiting;
  for (const auto& stream : streams_)
    if (!stream->written && !stream->prepared()) waiting.push_back(stream.get());
  // Under a fault plan the files are written one after another, so its counts follow
  // one order.
  const bool side_by_side = faults_ == nullptr;
  const std::size_t at_once = side_by_side ? waiting.size() : 1;
  std::exception_ptr first;  // each target keeps its own
  run_each(
      waiting.size(), side_by_side,
      [&](std::size_t i) {
        try {
          prepare(*waiting[i], at_once);
        } catch (...) {
          waiting[i]->fault = std::current_exception();
          throw;
        }
      },
      first);
}

std::optional<std::size_t> IndexBuilder::failed_target() const {
  for (std::size_t i = 0; i < streams_.size(); ++i)
    if (streams_[i]->fault) return i;
  return std::nullopt;
}

void IndexBuilder::write(std::size_t target) {
  Stream& s = *streams_.at(target);
  if (s.written) throw std::logic_error("index already written");
  s.written = true;
  finish_spills();
  if (!s.prepared()) prepare(s, 1);
  if (s.fault) std::rethrow_exception(s.fault);
  s.new_file->commit();
  s.new_file.reset();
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
