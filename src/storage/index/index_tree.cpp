// The B+tree over the pages of an open index file: checked reads, searches, cursor
// steps, and the write-through insert and erase with their splits and merges.
#include <algorithm>
#include <cstring>
#include <utility>

#include "storage/fault.h"
#include "storage/index/index_impl.h"

namespace reelix {

namespace {

// Compares over b's length alone, so a b shorter than a full key matches on its leading bytes:
// "AB" equals a key that starts with "AB". a must have at least b.size() bytes.
int compare(const char* a, std::string_view b) {
  return std::memcmp(a, b.data(), b.size());
}

}  // namespace

// The crc is tested before the fields and the key count before the entries, so that a bad count
// cannot send the loops past the page.
IndexPage read_tree_page(const File& file, const IndexHeader& header, const IndexLayout& layout,
                         std::uint32_t page_no, unsigned level, std::uint32_t max_recno) {
  // Page 0 holds the header, so it is no tree page, and 0 can stand for "none" in links.
  if (page_no == 0 || page_no >= header.page_count) index_corrupted();
  IndexPage p;
  if (file.read_into(std::uint64_t{page_no} * kIndexPageSize, p.bytes.data(), kIndexPageSize) !=
      kIndexPageSize)
    index_corrupted();
  if (get32(p.at(index_offset::crc)) != page_crc(p)) index_corrupted();
  if (page_kind(p) != (level == 0 ? kLeafPage : kBranchPage) || page_level(p) != level)
    index_corrupted();
  std::size_t n = page_keys(p);
  // A link of 0 passes, since the first and last leaves lack a neighbour on one side; a branch's
  // child must also be non-zero, which is tested below.
  auto link_ok = [&](std::uint32_t to) { return to < header.page_count && to != page_no; };
  if (level == 0) {
    if (n > layout.leaf_capacity) index_corrupted();
    if (!link_ok(page_link(p)) || !link_ok(page_prev(p))) index_corrupted();
    for (std::size_t i = 0; i < n; ++i) {
      const char* e = layout.leaf_entry(p, i);
      std::uint32_t recno = get32_be(e + layout.key_length);
      if (recno == 0 || recno > max_recno) index_corrupted();
      // Strictly ascending: two equal full keys are refused as well.
      if (i > 0 && std::memcmp(layout.leaf_entry(p, i - 1), e, layout.full_key) >= 0)
        index_corrupted();
    }
  } else {
    // A branch needs at least one pair, because descend reads pair 0 and pair n - 1 without
    // asking.
    if (n < 1 || n > layout.branch_capacity) index_corrupted();
    // n pairs go with n + 1 children: with 3 pairs, children 0 to 3 are checked, but the order
    // check stops at pair 2.
    for (std::size_t i = 0; i <= n; ++i) {
      std::uint32_t c = layout.child(p, i);
      if (c == 0 || !link_ok(c)) index_corrupted();
      if (i > 0 && i < n &&
          std::memcmp(layout.pair(p, i - 1), layout.pair(p, i), layout.full_key) >= 0)
        index_corrupted();
    }
  }
  return p;
}

// layout reads the member header, as checked_header has been moved from by then. Members are set
// up in the order of their declaration, so header has to be declared before layout.
IndexFile::Impl::Impl(File opened, IndexHeader checked_header, std::uint32_t limit)
    : file(std::move(opened)),
      header(std::move(checked_header)),
      layout(header.key_length),
      max_recno(limit) {}

// Cursors share this epoch, so one that outlives the index can tell that it is closed without
// touching it.
IndexFile::Impl::~Impl() {
  *epoch = kIndexClosed;
}

// Pads a short key with spaces, cuts a long one to key_length, and adds recno big-endian so that
// memcmp orders equal keys by record number. With key_length 5, "AB" and 258 give "AB", three
// spaces and the bytes 0, 0, 1, 2.
std::string IndexFile::Impl::full_key(std::string_view key, std::uint32_t recno) const {
  std::string full(layout.full_key, ' ');
  std::memcpy(full.data(), key.data(), std::min(key.size(), layout.key_length));
  put32_be(full.data() + layout.key_length, recno);
  return full;
}

void IndexFile::Impl::require_usable() const {
  if (closed) throw RuntimeFault(FaultKind::database, "index not open");
  if (broken) index_corrupted();
}

// The page returned is the very object in the cache. insert and erase edit it in place, so between
// an edit and its write the cache is newer than the file.
std::shared_ptr<IndexPage> IndexFile::Impl::page(std::uint32_t page_no, unsigned level) const {
  if (auto cached = cache.find(page_no)) {
    // A page taken from the free list or re-linked is re-checked for what it now is.
    if (page_kind(*cached) != (level == 0 ? kLeafPage : kBranchPage) ||
        page_level(*cached) != level)
      damaged();
    return cached;
  }
  // Every page is checked here, on its first read from the file: the start-up check
  // reads no more than the header and the root.
  try {
    auto fresh = std::make_shared<IndexPage>(
        read_tree_page(file, header, layout, page_no, level, max_recno));
    cache.put(page_no, fresh);
    return fresh;
  } catch (const RuntimeFault& fault) {
    // Damage also gets the file marked, and damaged() throws in its turn; another fault is passed
    // on as it came.
    if (fault.cause == FaultCause::damaged) damaged();
    broken = true;  // a failed read: the file may be sound, but this object is done
    throw;
  }
}

// broken is set before the header is written, so a failed write still leaves this object refusing
// work. The mark goes out on a copy, and header itself keeps its flag.
void IndexFile::Impl::mark_damaged() const {
  if (broken || closed) return;
  broken = true;
  if (dirty) return;  // marked already by the change under way
  IndexHeader marked = header;
  marked.clean = false;
  try {
    store_header(marked);
  } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
    // The damage is reported all the same; a file left clean is met again next time.
  }
}

void IndexFile::Impl::damaged() const {
  mark_damaged();
  index_corrupted();
}

// Walks from the root to a leaf and adds a step to path for each branch passed: its number, the
// page and the child taken. insert and erase climb back along these steps; path stays empty when
// the root is itself a leaf.
std::shared_ptr<IndexPage> IndexFile::Impl::descend(std::string_view target, Aim aim,
                                                    std::vector<PathStep>& path,
                                                    std::uint32_t& leaf_no) const {
  // Go right of a separator when it is below the target; a full-length target also
  // goes right of an equal separator, because a child holds keys >= its separator.
  const bool full = target.size() == layout.full_key;
  const std::size_t e = layout.full_key;
  // Every page must lie between the separators it was reached by: a page linked in
  // the wrong place is caught here instead of giving a wrong answer.
  const char* low = nullptr;
  // low and high point into the bytes of branches already passed. path holds those pages, so the
  // pointers stay good for the whole descent; null means that side has no bound yet.
  const char* high = nullptr;
  auto within = [&](const char* first, const char* last) {
    if ((low != nullptr && std::memcmp(first, low, e) < 0) ||
        (high != nullptr && std::memcmp(last, high, e) >= 0))
      damaged();
  };
  std::uint32_t no = header.root;
  // Levels count down to 0 at the leaves: a height of 3 reads branches at levels 2 and 1. The
  // count ends the walk whatever the links say.
  for (unsigned level = header.height - 1; level > 0; --level) {
    auto p = page(no, level);
    std::size_t n = page_keys(*p);
    within(layout.pair(*p, 0), layout.pair(*p, n - 1));
    std::size_t lo = 0;
    if (aim == Aim::last) {
      lo = n;
    } else if (aim == Aim::target) {
      std::size_t hi = n;
      while (lo < hi) {
        std::size_t mid = (lo + hi) / 2;
        int c = compare(layout.pair(*p, mid), target);
        // With separators (A,5) and (B,3), the bare key B goes to the child between them, where
        // (B,1) may stand; the full key (B,3) goes to the child on the right of its equal.
        if (c < 0 || (c == 0 && full)) {
          lo = mid + 1;
        } else {
          hi = mid;
        }
      }
    }
    // A bound changes only where this page has a separator on that side. At the first child low
    // stays as a higher level set it, and at the last child high does, so the range can only
    // narrow.
    if (lo > 0) low = layout.pair(*p, lo - 1);
    if (lo < n) high = layout.pair(*p, lo);
    path.push_back(PathStep{no, p, lo});
    no = layout.child(*p, lo);
  }
  leaf_no = no;
  auto leaf = page(no, 0);
  std::size_t n = page_keys(*leaf);
  if (n == 0) {
    // An empty leaf is accepted only as the root, which is how an index without entries looks.
    if (header.height > 1) damaged();
  } else {
    within(layout.leaf_entry(*leaf, 0), layout.leaf_entry(*leaf, n - 1));
  }
  return leaf;
}

namespace {

// First slot of `leaf` whose full key, over target's bytes, is >= target.
std::size_t leaf_lower_bound(const IndexLayout& layout, const IndexPage& leaf,
                             std::string_view target) {
  std::size_t lo = 0;
  std::size_t hi = page_keys(leaf);
  // With five entries and the target equal to the one in slot 3: mid 2 is below, so lo is 3; mid 4
  // and then mid 3 are not, so hi comes down to 3. If all are below, the result is the key count,
  // one past the last slot.
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    if (compare(layout.leaf_entry(leaf, mid), target) < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

}  // namespace

// The key is copied out of the page, so the cursor's entry stays as it was when the leaf is edited
// in place; refind looks it up again from this copy.
void IndexFile::Impl::load(Cursor& c) const {
  const char* e = layout.leaf_entry(*c.leaf_, c.slot_);
  c.entry_.key.assign(e, layout.key_length);
  c.entry_.recno = get32_be(e + layout.key_length);
  c.valid_ = true;
}

IndexFile::Cursor IndexFile::Impl::seek(std::string_view target) const {
  std::vector<PathStep> path;
  std::uint32_t leaf_no = 0;
  auto leaf = descend(target, Aim::target, path, leaf_no);
  Cursor c;
  c.impl_ = this;
  c.epoch_ = epoch;
  // begin_change moves the epoch on, so a cursor made before a change can be told by its differing
  // generation.
  c.generation_ = *epoch;
  std::size_t n = page_keys(*leaf);
  // In an empty index the cursor goes back without a leaf, load not having run.
  if (n == 0) return c;
  std::size_t pos = leaf_lower_bound(layout, *leaf, target);
  c.leaf_ = leaf;
  c.page_no_ = leaf_no;
  if (pos < n) {
    c.slot_ = pos;
    load(c);
  } else {
    // Everything here is below the target: the answer is the next leaf's first entry.
    c.slot_ = n - 1;
    // Parked on the last slot, the cursor crosses over through step, which checks the next leaf
    // against this one and ends the cursor if there is none.
    load(c);
    step(c, true);
  }
  return c;
}

IndexFile::Cursor IndexFile::Impl::edge(bool at_end) const {
  std::vector<PathStep> path;
  std::uint32_t no = 0;
  // Aim::first and Aim::last do not compare the target, so an empty one will do.
  auto leaf = descend({}, at_end ? Aim::last : Aim::first, path, no);
  Cursor c;
  c.impl_ = this;
  c.epoch_ = epoch;
  c.generation_ = *epoch;
  std::size_t n = page_keys(*leaf);
  if (n == 0) return c;
  c.leaf_ = leaf;
  c.page_no_ = no;
  c.slot_ = at_end ? n - 1 : 0;
  load(c);
  return c;
}

void IndexFile::Impl::step(Cursor& c, bool forward) const {
  std::size_t n = page_keys(*c.leaf_);
  if (forward && c.slot_ + 1 < n) {
    ++c.slot_;
    load(c);
    return;
  }
  if (!forward && c.slot_ > 0) {
    --c.slot_;
    load(c);
    return;
  }
  std::uint32_t to = forward ? page_link(*c.leaf_) : page_prev(*c.leaf_);
  if (to == 0) {
    // The end of the chain. The leaf is let go, so the cursor cannot be stepped again, though
    // entry_ keeps the last key read.
    c.valid_ = false;
    c.leaf_.reset();
    return;
  }
  auto p = page(to, 0);
  // A leaf reached along the chain was not checked against the separators above it,
  // so it is checked against both its neighbours before any of its keys is handed out:
  // a key out of place on it is caught here, not after it has been used.
  const std::uint32_t beyond = forward ? page_link(*p) : page_prev(*p);
  if (!follows(*c.leaf_, c.page_no_, *p, forward) ||
      (beyond != 0 && !follows(*p, to, *page(beyond, 0), forward)))
    damaged();
  c.leaf_ = p;
  c.page_no_ = to;
  // follows has refused an empty leaf by now, so the count less one cannot wrap.
  c.slot_ = forward ? 0 : page_keys(*p) - 1;
  load(c);
}

bool IndexFile::Impl::follows(const IndexPage& from, std::uint32_t from_no, const IndexPage& next,
                              bool forward) const {
  // The neighbour must point back and continue the order; this also keeps a damaged
  // chain of leaves from leading a walk round in a circle.
  const std::size_t n = page_keys(from);
  const std::size_t m = page_keys(next);
  // Empty leaves are turned away first, as n - 1 and m - 1 below would wrap at 0.
  if (n == 0 || m == 0 || (forward ? page_prev(next) : page_link(next)) != from_no) return false;
  // Compares the two keys that meet where the leaves join. Going forward, a leaf ending at 40 may
  // be followed by one starting at 41, but not by one starting at 40.
  const int order = std::memcmp(layout.leaf_entry(next, forward ? 0 : m - 1),
                                layout.leaf_entry(from, forward ? n - 1 : 0), layout.full_key);
  return forward ? order > 0 : order < 0;
}

// Moves on from an entry whose place may have changed, by searching for it afresh. With 10, 20, 30
// and 20 held, going forward: if 20 is still there the search finds it and one step gives 30; if
// it was erased the search lands on 30, which is already the answer.
void IndexFile::Impl::refind(Cursor& c, bool forward) const {
  std::string held = full_key(c.entry_.key, c.entry_.recno);
  Cursor r = seek(held);
  if (forward) {
    if (r.valid_ && full_key(r.entry_.key, r.entry_.recno) == held) step(r, true);
  } else if (r.valid_) {
    // The search stands on the held entry or the first one after it, so one step back gives the
    // entry before in both cases. An invalid result means all entries are below the held one, and
    // the last is the answer.
    step(r, false);
  } else {
    r = edge(true);
  }
  c = std::move(r);
}

// ---- changes ----

void IndexFile::Impl::begin_change() {
  // Must come before a cached page is edited: cursors share those pages and would otherwise read
  // moved slots under an unchanged epoch.
  ++*epoch;
  mark_dirty();
}

void IndexFile::Impl::mark_dirty() {
  // The not-clean header goes out once, ahead of the first page write. Later changes to the root,
  // height, counts and free list live in memory until close stores them.
  if (dirty) return;
  try {
    header.clean = false;
    store_header(header);
  } catch (...) {
    // A header written in part, or not known to be on disk: nothing here is trusted.
    broken = true;
    throw;
  }
  dirty = true;
}

void IndexFile::Impl::store_header(const IndexHeader& h) const {
  IndexPage first;
  encode_header(h, first);
  file.write(0, std::string_view(first.bytes.data(), kIndexPageSize));
  // Flushed before returning, so that the not-clean mark is handed to the disk before mark_dirty
  // lets page writes begin.
  file.flush();
}

void IndexFile::Impl::write(std::uint32_t page_no, IndexPage& p) {
  // Sealed on each write, since read_tree_page refuses a page whose stored crc does not fit its
  // bytes.
  seal_page(p);
  file.write(std::uint64_t{page_no} * kIndexPageSize,
             std::string_view(p.bytes.data(), kIndexPageSize));
}

std::uint32_t IndexFile::Impl::allocate(std::shared_ptr<IndexPage>& out) {
  std::uint32_t no = 0;
  // Takes the head of the free list if there is one, else adds a page at the end of the file. The
  // page comes back blank and in the cache but unwritten: the caller formats and writes it.
  if (header.free_head != 0) {
    no = header.free_head;
    IndexPage p;
    auto cached = cache.find(no);
    if (cached) {
      // Read directly and not through page(), which accepts leaves and branches but no free page.
      p = *cached;
    } else if (file.read_into(std::uint64_t{no} * kIndexPageSize, p.bytes.data(), kIndexPageSize) !=
                   kIndexPageSize ||
               get32(p.at(index_offset::crc)) != page_crc(p)) {
      index_corrupted();
    }
    // The link of a free page names the next free one, and 0 ends the list. A page linked to
    // itself, or a head while the count is 0, means the list is damaged.
    std::uint32_t next = page_link(p);
    if (page_kind(p) != kFreePage || next >= header.page_count || next == no ||
        header.free_count == 0)
      index_corrupted();
    header.free_head = next;
    --header.free_count;
  } else {
    // One more page would wrap the count to 0.
    if (header.page_count == std::numeric_limits<std::uint32_t>::max())
      throw RuntimeFault(FaultKind::database, "index file too large");
    no = header.page_count++;
  }
  out = std::make_shared<IndexPage>();
  cache.put(no, out);
  return no;
}

// Puts the page at the front of the free list: with 7 then 3 free, releasing 9 gives 9, 7, 3. p is
// wiped in place, so callers must have taken what they need from it.
void IndexFile::Impl::release(std::uint32_t page_no, IndexPage& p) {
  format_page(p, kFreePage, 0);
  set_page_link(p, header.free_head);
  write(page_no, p);
  header.free_head = page_no;
  ++header.free_count;
}

void IndexFile::Impl::insert(const std::string& full) {
  require_usable();
  std::vector<PathStep> path;
  std::uint32_t leaf_no = 0;
  auto leaf = descend(full, Aim::target, path, leaf_no);
  std::size_t n = page_keys(*leaf);
  std::size_t pos = leaf_lower_bound(layout, *leaf, full);
  // An entry already there is left alone before begin_change, so cursors stay current and the file
  // is not marked.
  if (pos < n && compare(layout.leaf_entry(*leaf, pos), full) == 0) return;
  try {
    begin_change();
    if (n < layout.leaf_capacity) {
      char* at = layout.leaf_entry(*leaf, pos);
      // Opens a gap of one entry at pos; the capacity test above guarantees the room.
      std::memmove(at + layout.full_key, at, (n - pos) * layout.full_key);
      std::memcpy(at, full.data(), layout.full_key);
      set_page_keys(*leaf, n + 1);
      write(leaf_no, *leaf);
    } else {
      split_leaf(path, leaf_no, *leaf, pos, full);
    }
    ++header.entry_count;
  } catch (...) {
    // Cached pages may be half edited and the tree half linked, so the object refuses further
    // work.
    broken = true;
    throw;
  }
}

void IndexFile::Impl::split_leaf(std::vector<PathStep>& path, std::uint32_t leaf_no,
                                 IndexPage& leaf, std::size_t pos, const std::string& full) {
  const std::size_t e = layout.full_key;
  std::size_t n = page_keys(leaf);
  // The n + 1 entries are laid out in a buffer first, because the leaf they come from is about to
  // be overwritten.
  std::string all;
  all.reserve((n + 1) * e);
  all.append(layout.leaf_entry(leaf, 0), pos * e);
  all.append(full);
  all.append(layout.leaf_entry(leaf, pos), (n - pos) * e);
  // Of 5 entries 2 stay and 3 go right; of 6, 3 and 3.
  std::size_t left_n = (n + 1) / 2;
  std::size_t right_n = n + 1 - left_n;

  std::shared_ptr<IndexPage> right;
  std::uint32_t right_no = allocate(right);
  // Taken before the leaf is relinked, for the new page inherits this neighbour.
  std::uint32_t old_next = page_link(leaf);
  format_page(*right, kLeafPage, 0);
  std::memcpy(layout.leaf_entry(*right, 0), all.data() + left_n * e, right_n * e);
  set_page_keys(*right, right_n);
  set_page_link(*right, old_next);
  set_page_prev(*right, leaf_no);

  std::memcpy(layout.leaf_entry(leaf, 0), all.data(), left_n * e);
  std::memset(layout.leaf_entry(leaf, left_n), 0, (layout.leaf_capacity - left_n) * e);
  set_page_keys(leaf, left_n);
  set_page_link(leaf, right_no);

  if (old_next != 0) {
    // The leaf after the new one must point back to it, or follows would refuse the step between
    // them.
    auto after = page(old_next, 0);
    set_page_prev(*after, right_no);
    write(old_next, *after);
  }
  write(right_no, *right);
  write(leaf_no, leaf);
  // The separator is a copy of the right leaf's first key, which also stays in the leaf; descend
  // sends an equal full key right to meet it.
  insert_in_branch(path, std::string(layout.leaf_entry(*right, 0), e), right_no);
}

void IndexFile::Impl::insert_in_branch(std::vector<PathStep>& path, std::string separator,
                                       std::uint32_t right_child) {
  const std::size_t e = layout.full_key;
  const std::size_t be = layout.branch_entry;
  std::string pair(be, '\0');
  // Climbs one level a round, until a branch has room for the pair or a new root is made. A pair
  // is a separator followed by the number of the child to its right.
  while (true) {
    std::memcpy(pair.data(), separator.data(), e);
    put32(pair.data() + e, right_child);
    if (path.empty()) {
      // The root split: a new root above the two halves.
      std::shared_ptr<IndexPage> root;
      std::uint32_t root_no = allocate(root);
      // The old root is at level height - 1, so the new one is at level height: a tree of height 2
      // gets a root at level 2 and becomes 3 high.
      format_page(*root, kBranchPage, header.height);
      layout.set_child(*root, 0, header.root);
      std::memcpy(layout.pair(*root, 0), pair.data(), be);
      set_page_keys(*root, 1);
      write(root_no, *root);
      header.root = root_no;
      ++header.height;
      return;
    }
    PathStep up = std::move(path.back());
    path.pop_back();
    IndexPage& p = *up.page;
    std::size_t n = page_keys(p);
    // Child i was split, so the new pair goes in at i and the new page becomes child i + 1.
    std::size_t i = up.child;
    if (n < layout.branch_capacity) {
      char* at = layout.pair(p, i);
      std::memmove(at + be, at, (n - i) * be);
      std::memcpy(at, pair.data(), be);
      set_page_keys(p, n + 1);
      write(up.page_no, p);
      return;
    }
    std::string all;
    all.reserve((n + 1) * be);
    all.append(layout.pair(p, 0), i * be);
    all.append(pair);
    all.append(layout.pair(p, i), (n - i) * be);
    // With 4 pairs and the new one there are 5: pairs 0 and 1 stay, pair 2 moves up, 3 and 4 go
    // right.
    std::size_t left_n = (n + 1) / 2;  // pairs kept; pair left_n moves up
    std::size_t right_n = n - left_n;
    const char* middle = all.data() + left_n * be;

    std::shared_ptr<IndexPage> right;
    std::uint32_t right_no = allocate(right);
    format_page(*right, kBranchPage, page_level(p));
    // The middle pair's separator leaves this level, unlike in a leaf split, so its child becomes
    // the right page's first child.
    layout.set_child(*right, 0, get32(middle + e));
    std::memcpy(layout.pair(*right, 0), middle + be, right_n * be);
    set_page_keys(*right, right_n);

    std::memcpy(layout.pair(p, 0), all.data(), left_n * be);
    std::memset(layout.pair(p, left_n), 0, (layout.branch_capacity - left_n) * be);
    set_page_keys(p, left_n);

    write(right_no, *right);
    write(up.page_no, p);
    separator.assign(middle, e);
    right_child = right_no;
  }
}

bool IndexFile::Impl::erase(const std::string& full) {
  require_usable();
  std::vector<PathStep> path;
  std::uint32_t leaf_no = 0;
  auto leaf = descend(full, Aim::target, path, leaf_no);
  std::size_t n = page_keys(*leaf);
  std::size_t pos = leaf_lower_bound(layout, *leaf, full);
  // Nothing has been touched yet, so a missing entry costs neither the epoch nor the clean mark.
  if (pos == n || compare(layout.leaf_entry(*leaf, pos), full) != 0) return false;
  try {
    begin_change();
    char* at = layout.leaf_entry(*leaf, pos);
    std::memmove(at, at + layout.full_key, (n - pos - 1) * layout.full_key);
    std::memset(layout.leaf_entry(*leaf, n - 1), 0, layout.full_key);
    set_page_keys(*leaf, n - 1);
    --header.entry_count;
    // A root leaf may run down to nothing. The separator above is left alone even if the first key
    // went: it is still a lower bound for the leaf, and need not exist as an entry.
    if (path.empty() || n - 1 >= layout.leaf_minimum) {
      write(leaf_no, *leaf);
    } else {
      rebalance_leaf(path, leaf_no, *leaf);
    }
  } catch (...) {
    broken = true;
    throw;
  }
  return true;
}

// Borrows one entry from the left neighbour, else from the right, else merges with one of them.
// Only neighbours under the same parent are used, as the separator to mend is in that parent.
void IndexFile::Impl::rebalance_leaf(std::vector<PathStep>& path, std::uint32_t leaf_no,
                                     IndexPage& leaf) {
  const std::size_t e = layout.full_key;
  IndexPage& parent = *path.back().page;
  std::uint32_t parent_no = path.back().page_no;
  std::size_t i = path.back().child;
  std::size_t pn = page_keys(parent);
  std::size_t n = page_keys(leaf);

  std::shared_ptr<IndexPage> left;
  std::shared_ptr<IndexPage> right;
  std::uint32_t left_no = 0;
  std::uint32_t right_no = 0;
  if (i > 0) {
    left_no = layout.child(parent, i - 1);
    left = page(left_no, 0);
    std::size_t ln = page_keys(*left);
    if (ln > layout.leaf_minimum) {
      std::memmove(layout.leaf_entry(leaf, 1), layout.leaf_entry(leaf, 0), n * e);
      std::memcpy(layout.leaf_entry(leaf, 0), layout.leaf_entry(*left, ln - 1), e);
      std::memset(layout.leaf_entry(*left, ln - 1), 0, e);
      set_page_keys(*left, ln - 1);
      set_page_keys(leaf, n + 1);
      // The borrowed entry is now the leaf's first, so it becomes the separator between the two.
      std::memcpy(layout.pair(parent, i - 1), layout.leaf_entry(leaf, 0), e);
      write(left_no, *left);
      write(leaf_no, leaf);
      write(parent_no, parent);
      return;
    }
  }
  if (i < pn) {
    right_no = layout.child(parent, i + 1);
    right = page(right_no, 0);
    std::size_t rn = page_keys(*right);
    if (rn > layout.leaf_minimum) {
      // Copied out before the right leaf's entries are moved down over it; the right leaf's new
      // first key then becomes the separator.
      std::memcpy(layout.leaf_entry(leaf, n), layout.leaf_entry(*right, 0), e);
      std::memmove(layout.leaf_entry(*right, 0), layout.leaf_entry(*right, 1), (rn - 1) * e);
      std::memset(layout.leaf_entry(*right, rn - 1), 0, e);
      set_page_keys(*right, rn - 1);
      set_page_keys(leaf, n + 1);
      std::memcpy(layout.pair(parent, i), layout.leaf_entry(*right, 0), e);
      write(right_no, *right);
      write(leaf_no, leaf);
      write(parent_no, parent);
      return;
    }
  }

  // Neither neighbour can lend: merge the right one of the pair into the left one.
  IndexPage& into = i > 0 ? *left : leaf;
  // At i > 0 this leaf goes into its left neighbour; at i 0 the right neighbour comes into this
  // leaf. A branch has at least one pair, so at i 0 there is a right neighbour.
  std::uint32_t into_no = i > 0 ? left_no : leaf_no;
  IndexPage& gone = i > 0 ? leaf : *right;
  std::uint32_t gone_no = i > 0 ? leaf_no : right_no;
  std::size_t into_n = page_keys(into);
  std::size_t gone_n = page_keys(gone);
  // The neighbour has at most leaf_minimum entries and this leaf fewer, so together they are under
  // twice the minimum: at a minimum of 10, 19 at most.
  std::memcpy(layout.leaf_entry(into, into_n), layout.leaf_entry(gone, 0), gone_n * e);
  set_page_keys(into, into_n + gone_n);
  std::uint32_t after_no = page_link(gone);
  set_page_link(into, after_no);
  if (after_no != 0) {
    auto after = page(after_no, 0);
    set_page_prev(*after, into_no);
    write(after_no, *after);
  }
  write(into_no, into);
  // Last, as release wipes the page whose entries and link were just used.
  release(gone_no, gone);

  std::size_t drop = i > 0 ? i - 1 : 0;
  const std::size_t be = layout.branch_entry;
  // Removing pair drop takes out the separator between the two leaves together with the number of
  // the page released.
  std::memmove(layout.pair(parent, drop), layout.pair(parent, drop + 1), (pn - drop - 1) * be);
  std::memset(layout.pair(parent, pn - 1), 0, be);
  set_page_keys(parent, pn - 1);
  // The parent is changed but not yet written; rebalance_branch writes or releases it.
  rebalance_branch(path);
}

void IndexFile::Impl::rebalance_branch(std::vector<PathStep>& path) {
  const std::size_t e = layout.full_key;
  const std::size_t be = layout.branch_entry;
  while (true) {
    IndexPage& node = *path.back().page;
    std::uint32_t node_no = path.back().page_no;
    std::size_t n = page_keys(node);
    if (path.size() == 1) {
      if (n == 0) {
        // The root kept one child: that child becomes the root.
        header.root = layout.child(node, 0);
        --header.height;
        release(node_no, node);
      } else {
        // A root may have fewer pairs than branch_minimum, as it has no neighbours to borrow from.
        write(node_no, node);
      }
      return;
    }
    if (n >= layout.branch_minimum) {
      write(node_no, node);
      return;
    }
    // The node's page stays held while its parent's step is looked at.
    const std::shared_ptr<IndexPage> node_page = std::move(path.back().page);
    path.pop_back();
    IndexPage& parent = *path.back().page;
    std::uint32_t parent_no = path.back().page_no;
    std::size_t i = path.back().child;
    std::size_t pn = page_keys(parent);
    unsigned level = page_level(*node_page);

    std::shared_ptr<IndexPage> left;
    std::shared_ptr<IndexPage> right;
    std::uint32_t left_no = 0;
    std::uint32_t right_no = 0;
    if (i > 0) {
      left_no = layout.child(parent, i - 1);
      left = page(left_no, level);
      std::size_t ln = page_keys(*left);
      if (ln > layout.branch_minimum) {
        // Rotate right: the parent's separator comes down in front, the left
        // neighbour's last separator goes up.
        std::memmove(layout.pair(node, 1), layout.pair(node, 0), n * be);
        std::memcpy(layout.pair(node, 0), layout.pair(parent, i - 1), e);
        // The node's old first child moves into the new pair before its place is given to the left
        // neighbour's last child.
        put32(layout.pair(node, 0) + e, layout.child(node, 0));
        layout.set_child(node, 0, layout.child(*left, ln));
        // Only the key is replaced; the child number in the parent's pair still names this node.
        // With a minimum of 2, left 20, 30, 40, separator 50 and node 70 become 20, 30, then 40,
        // then 50, 70.
        std::memcpy(layout.pair(parent, i - 1), layout.pair(*left, ln - 1), e);
        std::memset(layout.pair(*left, ln - 1), 0, be);
        set_page_keys(*left, ln - 1);
        set_page_keys(node, n + 1);
        write(left_no, *left);
        write(node_no, node);
        write(parent_no, parent);
        return;
      }
    }
    if (i < pn) {
      right_no = layout.child(parent, i + 1);
      right = page(right_no, level);
      std::size_t rn = page_keys(*right);
      if (rn > layout.branch_minimum) {
        // Rotate left, the mirror image.
        std::memcpy(layout.pair(node, n), layout.pair(parent, i), e);
        put32(layout.pair(node, n) + e, layout.child(*right, 0));
        std::memcpy(layout.pair(parent, i), layout.pair(*right, 0), e);
        // Child 1 is stored in pair 0, so it has to be read before the pairs move down.
        layout.set_child(*right, 0, layout.child(*right, 1));
        std::memmove(layout.pair(*right, 0), layout.pair(*right, 1), (rn - 1) * be);
        std::memset(layout.pair(*right, rn - 1), 0, be);
        set_page_keys(*right, rn - 1);
        set_page_keys(node, n + 1);
        write(right_no, *right);
        write(node_no, node);
        write(parent_no, parent);
        return;
      }
    }

    IndexPage& into = i > 0 ? *left : node;
    std::uint32_t into_no = i > 0 ? left_no : node_no;
    IndexPage& gone = i > 0 ? node : *right;
    std::uint32_t gone_no = i > 0 ? node_no : right_no;
    std::size_t drop = i > 0 ? i - 1 : 0;
    std::size_t into_n = page_keys(into);
    std::size_t gone_n = page_keys(gone);
    // The separator between the two comes down between their children.
    char* joint = layout.pair(into, into_n);
    // Unlike in a leaf merge the separator is kept, since the first child of the page going away
    // needs one in front of it. The result has at most twice branch_minimum pairs.
    std::memcpy(joint, layout.pair(parent, drop), e);
    put32(joint + e, layout.child(gone, 0));
    std::memcpy(layout.pair(into, into_n + 1), layout.pair(gone, 0), gone_n * be);
    set_page_keys(into, into_n + 1 + gone_n);
    write(into_no, into);
    release(gone_no, gone);

    std::memmove(layout.pair(parent, drop), layout.pair(parent, drop + 1), (pn - drop - 1) * be);
    std::memset(layout.pair(parent, pn - 1), 0, be);
    // The parent lost a pair and is still unwritten; the next round writes it, mends it or drops
    // it as the root.
    set_page_keys(parent, pn - 1);
  }
}

void IndexFile::Impl::close(const std::optional<TableStamp>& table) {
  if (closed) return;
  closed = true;
  *epoch = kIndexClosed;
  // A new table stamp alone is reason to write the header. A broken index writes none here, so it
  // does not gain a clean mark.
  const bool restamp = table && *table != header.table && !broken;
  if ((dirty && !broken) || restamp) {
    // Pages first, then the clean mark, so a clean mark never covers unwritten pages.
    if (dirty) file.flush();
    header.clean = true;
    if (table) header.table = *table;
    // The first store since mark_dirty, and the one that puts the new root, height, counts and
    // free list in the file.
    store_header(header);
  }
  cache.clear();
  file.close();
}

// Closes without storing the header, so a file that was being changed keeps its not-clean mark.
void IndexFile::Impl::abandon() {
  if (closed) return;
  closed = true;
  *epoch = kIndexClosed;
  cache.clear();
  file.close();
}

}  // namespace reelix
