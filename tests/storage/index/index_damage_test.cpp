// Damaged index files: cut short, a byte flipped on any page, left dirty, or with a
// well-formed checksum over a bad page. Each must be refused as corrupted, at open or
// on the first read of the bad page, before any of its keys is handed out, and be
// reported not sound; a file found damaged after its open is left marked for the next
// start-up to rebuild. None may crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "storage/fault.h"
#include "storage/index/index.h"
#include "storage/index/index_format.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr std::size_t kKey = 200;  // 20 entries a leaf: a three-level tree
constexpr std::uint32_t kRecords = 2000;

class IndexDamage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<IndexEntry> entries;
    for (std::uint32_t r = 1; r <= kRecords; ++r) {
      entries.push_back({"TITLE " + std::to_string(r % 300), r});
    }
    IndexFile::build(good_, "uppe(title)", kKey, entries);
    good_bytes_ = read_file(good_);
    auto index = IndexFile::open(good_, kRecords);
    for (auto c = index.first(); c.valid(); c.next()) entries_.push_back(c.entry());
    ASSERT_EQ(entries_.size(), kRecords);
    for (std::size_t i = 0; i < entries_.size(); i += 10)
      seeks_.push_back(index.lower_bound(entries_[i].key).entry());
    ASSERT_GT(pages(), 100u);
  }

  std::size_t pages() const { return good_bytes_.size() / kIndexPageSize; }

  // Uses the damaged file every way the work area does: open, walk both ways, seek
  // every tenth key (which passes through every branch page). Every answer before the
  // fault must be the undamaged file's; once the fault is out the file no longer
  // opens, so the next start-up rebuilds it.
  void expect_refused(const std::string& bytes, const std::string& what,
                      std::uint32_t max_recno = kRecords) {
    expect_not_sound(bytes, what, max_recno);
    auto expect_right = [&](const IndexFile::Cursor& c, const IndexEntry& good) {
      ASSERT_TRUE(c.valid()) << what << ": an entry missing";
      EXPECT_EQ(c.entry().key, good.key) << what << ": a wrong answer";
      EXPECT_EQ(c.entry().recno, good.recno) << what << ": a wrong answer";
    };
    try {
      auto index = IndexFile::open(bad_, max_recno);
      std::size_t i = 0;
      for (auto c = index.first(); c.valid(); c.next()) expect_right(c, entries_.at(i++));
      i = entries_.size();
      for (auto c = index.last(); c.valid(); c.prev()) expect_right(c, entries_.at(--i));
      for (std::size_t k = 0; k < seeks_.size(); ++k)
        expect_right(index.lower_bound(entries_[k * 10].key), seeks_[k]);
      ADD_FAILURE() << what << ": used without a fault";
    } catch (const RuntimeFault& f) {
      EXPECT_EQ(f.kind, FaultKind::database) << what;
      EXPECT_EQ(f.info, "index file corrupted") << what;
    }
    EXPECT_THROW(IndexFile::open(bad_, max_recno), RuntimeFault) << what << ": trusted again";
  }

  void expect_not_sound(const std::string& bytes, const std::string& what,
                        std::uint32_t max_recno = kRecords) {
    write_file(bad_, bytes);
    EXPECT_FALSE(IndexFile::sound(bad_, max_recno)) << what;
  }

  // Changes one page of the good file and seals it again, so only the structure is wrong.
  std::string resealed(std::size_t page_no, const std::function<void(IndexPage&)>& change) const {
    IndexPage p;
    std::copy_n(good_bytes_.data() + page_no * kIndexPageSize, kIndexPageSize, p.bytes.data());
    change(p);
    seal_page(p);
    std::string bytes = good_bytes_;
    std::copy_n(p.bytes.data(), kIndexPageSize, bytes.data() + page_no * kIndexPageSize);
    return bytes;
  }

  TempDir dir_;
  std::filesystem::path good_ = dir_ / "GOOD.D1X";
  std::filesystem::path bad_ = dir_ / "BAD.D1X";
  std::string good_bytes_;
  std::vector<IndexEntry> entries_;  // the undamaged file's, in order
  std::vector<IndexEntry> seeks_;    // its answers to a seek of every tenth key
};

TEST_F(IndexDamage, TheUndamagedFilePassesEveryUse) {
  EXPECT_TRUE(IndexFile::sound(good_, kRecords));
  auto index = IndexFile::open(good_, kRecords);
  for (std::size_t i = 0; i < entries_.size(); i += 10) {
    auto c = index.lower_bound(entries_[i].key);
    ASSERT_TRUE(c.valid());
    EXPECT_EQ(c.entry().key, entries_[i].key);
  }
}

TEST_F(IndexDamage, AShortOrOverlongFileIsRefused) {
  const std::string& g = good_bytes_;
  expect_refused("", "empty");
  expect_refused(g.substr(0, 100), "part of the header");
  expect_refused(g.substr(0, kIndexPageSize), "header only");
  expect_refused(g.substr(0, g.size() - kIndexPageSize), "last page missing");
  expect_refused(g.substr(0, g.size() - 1), "last byte missing");
  expect_refused(g + std::string(kIndexPageSize, '\0'), "a page too many");
  expect_refused(std::string(3 * kIndexPageSize, 'A'), "not an index");
}

TEST_F(IndexDamage, AByteFlippedOnAnyPageIsRefused) {
  std::mt19937 rng(99);
  for (std::size_t page = 0; page < pages(); ++page) {
    std::string bytes = good_bytes_;
    // Header fields, or anywhere on a tree page: keys, record numbers, links, the
    // unused tail.
    std::size_t offset = page == 0 ? std::uniform_int_distribution<std::size_t>(0, 330)(rng)
                                   : std::uniform_int_distribution<std::size_t>(0, 4095)(rng);
    char& flipped = bytes[page * kIndexPageSize + offset];
    flipped = static_cast<char>(flipped ^ (1 << (offset % 8)));
    expect_refused(bytes, "page " + std::to_string(page) + " byte " + std::to_string(offset));
  }
}

TEST_F(IndexDamage, AFileLeftDirtyIsRefused) {
  auto index = IndexFile::open(good_, kRecords);
  index.insert("NEW", kRecords + 1);
  // What a crash leaves: the file as it is while still open.
  std::string crashed = read_file(good_);
  index.close();
  EXPECT_TRUE(IndexFile::sound(good_, kRecords + 1));
  expect_refused(crashed, "dirty", kRecords + 1);
}

TEST_F(IndexDamage, ARecordNumberPastTheTableIsRefused) {
  expect_refused(good_bytes_, "a table one record short", kRecords - 1);
}

TEST_F(IndexDamage, BadStructureUnderAGoodChecksumIsRefused) {
  namespace off = index_offset;
  const IndexLayout layout(kKey);
  IndexPage header_page;
  std::copy_n(good_bytes_.data(), kIndexPageSize, header_page.bytes.data());
  const IndexHeader h = decode_header(header_page, good_bytes_.size());
  const std::uint32_t count = h.page_count;
  ASSERT_EQ(h.height, 3u);
  ASSERT_EQ(h.root, count - 1) << "the root is written last";
  const std::size_t leaf = 5;  // the leaves come first

  struct Damage {
    const char* what;
    std::size_t page;
    std::function<void(IndexPage&)> change;
    bool seen_in_use = true;  // false: only the full check can tell
  };
  const std::vector<Damage> damages = {
      {"header: key length changed", 0, [](IndexPage& p) { put16(p.at(off::key_length), 30); }},
      {"header: key length zero", 0, [](IndexPage& p) { put16(p.at(off::key_length), 0); }},
      {"header: height one short", 0, [](IndexPage& p) { *p.at(off::height) = 2; }},
      {"header: height one more", 0, [](IndexPage& p) { *p.at(off::height) = 4; }},
      {"header: root past the end", 0, [&](IndexPage& p) { put32(p.at(off::root), count); }},
      {"header: root is the header", 0, [](IndexPage& p) { put32(p.at(off::root), 0); }},
      {"header: one entry more", 0,
       [](IndexPage& p) { put64(p.at(off::entry_count), kRecords + 1); }, false},
      {"header: a free list that is not there", 0,
       [](IndexPage& p) {
         put32(p.at(off::free_head), 3);
         put32(p.at(off::free_count), 1);
       },
       false},
      {"header: unknown version", 0,
       [](IndexPage& p) { put16(p.at(off::version), kIndexVersion + 1); }},
      {"header: key text longer than the field", 0,
       [](IndexPage& p) { put16(p.at(off::key_text_length), 400); }},
      {"leaf: count past capacity", leaf,
       [&](IndexPage& p) { set_page_keys(p, layout.leaf_capacity + 1); }},
      {"leaf: one entry fewer", leaf, [&](IndexPage& p) { set_page_keys(p, page_keys(p) - 1); },
       false},
      {"leaf: record number zero", leaf,
       [&](IndexPage& p) { put32_be(layout.leaf_entry(p, 3) + kKey, 0); }},
      {"leaf: keys out of order", leaf,
       [&](IndexPage& p) {
         std::swap_ranges(layout.leaf_entry(p, 2), layout.leaf_entry(p, 3),
                          layout.leaf_entry(p, 7));
       }},
      {"leaf: next link to itself", leaf, [](IndexPage& p) { set_page_link(p, leaf); }},
      {"leaf: next link skips a leaf", leaf, [](IndexPage& p) { set_page_link(p, leaf + 2); }},
      {"leaf: next link back to the first", leaf, [](IndexPage& p) { set_page_link(p, 1); }},
      {"leaf: next link past the end", leaf, [&](IndexPage& p) { set_page_link(p, count + 7); }},
      {"leaf: prev link wrong", leaf, [](IndexPage& p) { set_page_prev(p, leaf + 1); }},
      {"leaf: marked as a branch", leaf, [](IndexPage& p) { *p.at(off::kind) = kBranchPage; }},
      {"leaf: marked free", leaf, [](IndexPage& p) { *p.at(off::kind) = kFreePage; }},
      {"leaf: a key past its separator", leaf,
       [&](IndexPage& p) { std::fill_n(layout.leaf_entry(p, page_keys(p) - 1), kKey, '\xFF'); }},
      {"root: child past the end", count - 1, [&](IndexPage& p) { layout.set_child(p, 1, count); }},
      {"root: child is the header", count - 1, [&](IndexPage& p) { layout.set_child(p, 0, 0); }},
      {"root: a child twice", count - 1,
       [&](IndexPage& p) { layout.set_child(p, 1, layout.child(p, 0)); }},
      {"root: child is itself", count - 1,
       [&](IndexPage& p) { layout.set_child(p, 0, count - 1); }},
      {"root: child is a leaf", count - 1, [&](IndexPage& p) { layout.set_child(p, 0, leaf); }},
      {"root: no separators", count - 1, [](IndexPage& p) { set_page_keys(p, 0); }},
      {"root: wrong level", count - 1, [](IndexPage& p) { *p.at(off::level) = 1; }},
      {"root: separators out of order", count - 1,
       [&](IndexPage& p) { std::fill_n(layout.pair(p, 0), kKey, '\xFF'); }},
  };
  for (const Damage& d : damages) {
    if (d.seen_in_use) {
      expect_refused(resealed(d.page, d.change), d.what);
    } else {
      expect_not_sound(resealed(d.page, d.change), d.what);
    }
  }
}

}  // namespace
}  // namespace reelix
