// IndexFile::Impl: the state of one open index file and the tree operations over its
// pages: checked page reads through the cache, searches, and the write-through
// changes. Private to the index files of storage.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/file/file.h"
#include "storage/index/index.h"
#include "storage/index/index_format.h"
#include "storage/index/index_page_cache.h"

namespace reelix {

inline constexpr std::uint64_t kIndexClosed = std::numeric_limits<std::uint64_t>::max();
inline constexpr std::size_t kIndexCacheLeaves = 128;     // 512 KiB
inline constexpr std::size_t kIndexCacheBranches = 1024;  // 4 MiB: a tree of millions

// Reads page page_no of `file` and checks it as a page of the given level; throws
// RuntimeFault "index file corrupted".
IndexPage read_tree_page(const File& file, const IndexHeader& header, const IndexLayout& layout,
                         std::uint32_t page_no, unsigned level, std::uint32_t max_recno);

struct IndexFile::Impl {
  Impl(File opened, IndexHeader checked_header, std::uint32_t limit);
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // Builds the full key of (key, recno): the key cut or blank-padded, then the number.
  std::string full_key(std::string_view key, std::uint32_t recno) const;

  // The cached, checked page; marks the object broken and throws when it is damaged.
  std::shared_ptr<IndexPage> page(std::uint32_t page_no, unsigned level) const;

  // Cursor on the first entry whose full key is >= target (target may be shorter
  // than a full key: only its bytes are compared).
  Cursor seek(std::string_view target) const;
  Cursor edge(bool at_end) const;
  void step(Cursor& cursor, bool forward) const;
  // `next` is the leaf after `from` (before it, going back): linked back to it and
  // continuing the order of the keys.
  bool follows(const IndexPage& from, std::uint32_t from_no, const IndexPage& next,
               bool forward) const;
  void load(Cursor& cursor) const;
  void refind(Cursor& cursor, bool forward) const;
  void require_usable() const;
  // A damaged page, or an entry the table contradicts, was met: nothing more is read
  // or changed, and a clean file is marked dirty on disk at once, so that the next
  // start-up, which trusts a clean index, rebuilds it. damaged() then throws
  // "index file corrupted".
  void mark_damaged() const;
  [[noreturn]] void damaged() const;

  void insert(const std::string& full);
  bool erase(const std::string& full);
  // `removed` sorted, none of them in the tree any more.
  void renumber(const std::vector<std::uint32_t>& removed);
  // Writes and flushes the dirty mark unless it is on disk already; a failure marks
  // the object broken.
  void mark_dirty();
  void close(const std::optional<TableStamp>& table);
  void abandon();

  mutable File file;  // const: a search that meets damage marks it on disk
  IndexHeader header;
  IndexLayout layout;
  std::uint32_t max_recno;
  mutable IndexPageCache cache{kIndexCacheLeaves, kIndexCacheBranches};
  std::shared_ptr<std::uint64_t> epoch = std::make_shared<std::uint64_t>(0);
  bool dirty = false;
  mutable bool broken = false;
  bool closed = false;

 private:
  struct PathStep {
    std::uint32_t page_no;
    std::shared_ptr<IndexPage> page;
    std::size_t child;  // which child the descent took
  };
  enum class Aim { target, first, last };
  // Descends to the leaf that holds `target` (or the first or last leaf), recording
  // the branches on the way.
  std::shared_ptr<IndexPage> descend(std::string_view target, Aim aim, std::vector<PathStep>& path,
                                     std::uint32_t& leaf_no) const;

  void begin_change();  // every change: cursors look again, the file is marked dirty
  void store_header(const IndexHeader& h) const;  // page 0, flushed
  void write(std::uint32_t page_no, IndexPage& page);
  std::uint32_t allocate(std::shared_ptr<IndexPage>& page);
  void release(std::uint32_t page_no, IndexPage& page);

  void split_leaf(std::vector<PathStep>& path, std::uint32_t leaf_no, IndexPage& leaf,
                  std::size_t pos, const std::string& full);
  void insert_in_branch(std::vector<PathStep>& path, std::string separator,
                        std::uint32_t right_child);
  void rebalance_leaf(std::vector<PathStep>& path, std::uint32_t leaf_no, IndexPage& leaf);
  void rebalance_branch(std::vector<PathStep>& path);
};

}  // namespace reelix
