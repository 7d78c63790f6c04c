// IndexFile's public face: opening with the header and root checks, the accessors,
// changes and cursors, each handed to the tree in IndexFile::Impl.
#include "storage/index/index.h"

#include <algorithm>
#include <utility>

#include "storage/fault.h"
#include "storage/index/index_impl.h"

namespace reelix {

namespace {

// Gives access to the tree or throws when there is none: a moved-from IndexFile has a null impl_,
// so a call on it ends in a fault and not in a null dereference.
template <typename T>
T& usable(const std::unique_ptr<T>& impl) {
  if (!impl) throw RuntimeFault(FaultKind::database, "index not open");
  return *impl;
}

}  // namespace

IndexFile::IndexFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
IndexFile::IndexFile(IndexFile&&) noexcept = default;

// Closes the index being replaced before taking the other over. Without the self check, assigning
// an object to itself would close its own file.
IndexFile& IndexFile::operator=(IndexFile&& other) noexcept {
  if (this != &other) {
    if (impl_) {
      try {
        impl_->close(std::nullopt);
      } catch (...) {  // NOLINT(bugprone-empty-catch): a failed close leaves the file dirty
      }
    }
    impl_ = std::move(other.impl_);
  }
  return *this;
}

IndexFile::~IndexFile() {
  if (!impl_) return;
  try {
    impl_->close(std::nullopt);
  } catch (...) {  // NOLINT(bugprone-empty-catch): a failed close leaves the file dirty
  }
}

IndexFile IndexFile::open(const std::filesystem::path& path, std::uint32_t max_recno,
                          FaultPlan* faults, File::Mode mode) {
  File file(path, mode, "SET INDEX", faults);
  file.expect_random_access();  // a tree is read a page at a time
  std::uint64_t file_size = file.size();
  IndexPage header_page;
  if (file_size < kIndexPageSize ||
      file.read_into(0, header_page.bytes.data(), kIndexPageSize) != kIndexPageSize)
    index_corrupted();
  IndexHeader header = decode_header(header_page, file_size);
  if (!header.clean) index_corrupted();
  auto impl = std::make_unique<Impl>(std::move(file), std::move(header), max_recno);
  // Levels count up from the leaves at 0, so the root sits at height - 1: in a tree of height 1
  // the root is itself a leaf.
  auto root = impl->page(impl->header.root, impl->header.height - 1);
  // A lone leaf holds all the entries, so its count can be compared with the header's here; a
  // taller tree would need its other pages read.
  if (impl->header.height == 1 && page_keys(*root) != impl->header.entry_count) index_corrupted();
  return IndexFile(std::move(impl));
}

bool IndexFile::trusted(const std::filesystem::path& path, const TableStamp& table) {
  try {
    const IndexFile index = open(path, table.count);
    // Records marked deleted have no entries, so an index may hold fewer than the table.
    return index.table() == table && index.size() <= table.count;
  } catch (const RuntimeFault&) {
    // Only a RuntimeFault turns into false; another exception, such as std::bad_alloc, reaches the
    // caller.
    return false;
  }
}

const std::string& IndexFile::key_text() const {
  return usable(impl_).header.key_text;
}

std::size_t IndexFile::key_length() const {
  return usable(impl_).header.key_length;
}

std::uint64_t IndexFile::size() const {
  return usable(impl_).header.entry_count;
}

void IndexFile::insert(std::string_view key, std::uint32_t recno) {
  Impl& impl = usable(impl_);
  if (recno == 0) throw RuntimeFault(FaultKind::database, "invalid record number");
  // Raised before the tree is touched, so that a page carrying the new number passes the record
  // number check. It stays raised even if the insert then throws.
  impl.max_recno = std::max(impl.max_recno, recno);
  impl.insert(impl.full_key(key, recno));
}

void IndexFile::erase(std::string_view key, std::uint32_t recno) {
  Impl& impl = usable(impl_);
  impl.erase(impl.full_key(key, recno));
}

void IndexFile::set_max_recno(std::uint32_t max_recno) {
  Impl& impl = usable(impl_);
  impl.max_recno = std::max(impl.max_recno, max_recno);
}

void IndexFile::renumber_after_removal(std::vector<std::uint32_t> removed) {
  Impl& impl = usable(impl_);
  std::sort(removed.begin(), removed.end());
  // A repeated number would count twice in the shift: with {7, 3, 3} cut to {3, 7}, record 9
  // becomes 7, not 6.
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
  impl.renumber(removed);
}

void IndexFile::mark_dirty() {
  Impl& impl = usable(impl_);
  impl.require_usable();
  impl.mark_dirty();
}

void IndexFile::close() {
  usable(impl_).close(std::nullopt);
}

void IndexFile::close(const TableStamp& table) {
  usable(impl_).close(table);
}

void IndexFile::abandon() {
  usable(impl_).abandon();
}

TableStamp IndexFile::table() const {
  return usable(impl_).header.table;
}

// Tests impl_ itself instead of going through usable(), so a moved-from object is left alone
// without a throw.
void IndexFile::mark_damaged() {
  if (impl_) impl_->mark_damaged();
}

IndexFile::Cursor IndexFile::first() const {
  const Impl& impl = usable(impl_);
  impl.require_usable();
  return impl.edge(false);
}

IndexFile::Cursor IndexFile::last() const {
  const Impl& impl = usable(impl_);
  impl.require_usable();
  return impl.edge(true);
}

IndexFile::Cursor IndexFile::lower_bound(std::string_view prefix) const {
  const Impl& impl = usable(impl_);
  impl.require_usable();
  // The prefix is cut but not blank-padded as full_key() would do: padded, "AB" would sort after a
  // key that continues with a byte below the blank.
  return impl.seek(prefix.substr(0, impl.layout.key_length));
}

IndexFile::Cursor IndexFile::lower_bound(std::string_view key, std::uint32_t recno) const {
  const Impl& impl = usable(impl_);
  impl.require_usable();
  // With the record number in the sought key, the search can start among equal keys: if a key has
  // records 4 and 9, asking for 5 gives 9.
  return impl.seek(impl.full_key(key, recno));
}

IndexFile::Cursor IndexFile::find(std::string_view key, std::uint32_t recno) const {
  const Impl& impl = usable(impl_);
  impl.require_usable();
  std::string full = impl.full_key(key, recno);
  Cursor c = impl.seek(full);
  // seek() stops at the first entry not below the one sought, which may be a different one. The
  // key is compared in its cut or padded form, since the caller's may be shorter or longer than
  // the stored keys.
  if (c.valid_ &&
      (c.entry_.recno != recno || c.entry_.key != full.substr(0, impl.layout.key_length))) {
    c.valid_ = false;
    c.leaf_.reset();
  }
  return c;
}

const IndexEntry& IndexFile::Cursor::entry() const {
  if (!valid_) throw RuntimeFault(FaultKind::database, "no index entry here");
  return entry_;
}

void IndexFile::Cursor::next() {
  if (!valid_) return;
  // Tested before impl_ is used: the cursor shares ownership of the epoch, while impl_ is a plain
  // pointer that keeps nothing alive.
  if (*epoch_ == kIndexClosed) throw RuntimeFault(FaultKind::database, "index not open");
  impl_->require_usable();
  // The index has changed since this position was taken, so the leaf and slot may no longer match;
  // the move starts again from the entry held.
  if (generation_ != *epoch_) {
    impl_->refind(*this, true);
  } else {
    impl_->step(*this, true);
  }
}

void IndexFile::Cursor::prev() {
  // A cursor that has run off either end stays invalid: prev() does not bring it back after next()
  // has passed the last entry.
  if (!valid_) return;
  if (*epoch_ == kIndexClosed) throw RuntimeFault(FaultKind::database, "index not open");
  impl_->require_usable();
  if (generation_ != *epoch_) {
    impl_->refind(*this, false);
  } else {
    impl_->step(*this, false);
  }
}

}  // namespace reelix
