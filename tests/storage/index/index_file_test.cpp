// Building, reading back and changing index files: sorting, key text and key
// padding, the build's refusals, and what a failed write leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "storage/fault.h"
#include "storage/file/file.h"
#include "storage/index/index.h"
#include "storage/index/index_format.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::read_file;
using testing::TempDir;

// Reads the whole index through a cursor, so the result shows the order the linked entries are met
// in, not just which ones are present.
std::vector<IndexEntry> walk(const IndexFile& index) {
  std::vector<IndexEntry> out;
  for (auto c = index.first(); c.valid(); c.next()) out.push_back(c.entry());
  return out;
}

// A std::pair compares the key first and the record number second, the same order the index keeps,
// so a result can be held directly against a sorted list.
std::vector<std::pair<std::string, std::uint32_t>> pairs(const std::vector<IndexEntry>& v) {
  std::vector<std::pair<std::string, std::uint32_t>> out(v.size());
  std::transform(v.begin(), v.end(), out.begin(),
                 [](const IndexEntry& e) { return std::make_pair(e.key, e.recno); });
  return out;
}

// Each key length gets 6 * 400 + 20 = 2420 entries. The last record number, 2420, also serves as
// the table size given to open and sound.
TEST(IndexBuild, SortsUnsortedEntriesByKeyThenRecordNumber) {
  TempDir dir;
  // Short and long keys take different ways through the sort.
  for (std::size_t key_length : {3U, 30U, 200U}) {
    // Enough entries for several leaves, few distinct keys, shuffled.
    std::vector<IndexEntry> entries;
    std::vector<std::pair<std::string, std::uint32_t>> expected;
    // The byte 0xE9 must sort after 'Z'. Compared as signed chars it would come out negative and
    // land before the letters.
    const char* keys[] = {"STAR WARS", "ALIEN", "alien", "ZULU", "\xE9T\xE9", "ALIENS"};
    std::uint32_t recno = 0;
    for (int round = 0; round < 400; ++round) {
      for (const char* k : keys) {
        std::string key(k);
        // At length 3 this cuts "ALIEN" and "ALIENS" both to "ALI", so only the record number
        // separates them. At 30 and 200 they are padded and stay apart.
        key.resize(key_length, ' ');
        entries.push_back({key, ++recno});
        expected.emplace_back(key, recno);
      }
    }
    // A few keys alike for their first 24 bytes.
    for (char last = 'A'; last < 'U'; ++last) {
      // The differing letter is byte 25, so at lengths 30 and 200 a comparison of the first 24
      // bytes cannot order these twenty keys. At length 3 all become "COM".
      std::string key = std::string("COMMON FIRST TWENTY-FOUR") + last;
      key.resize(key_length, ' ');
      entries.push_back({key, ++recno});
      expected.emplace_back(key, recno);
    }
    // The constant seed gives the same shuffle on every run, so a failure can be repeated.
    std::shuffle(entries.begin(), entries.end(), std::mt19937(7));
    std::sort(expected.begin(), expected.end());  // std::string orders bytes as unsigned

    IndexFile::build(dir / "MOVIE.D1X", "uppe(title)", key_length, entries);
    auto index = IndexFile::open(dir / "MOVIE.D1X", recno);
    EXPECT_EQ(index.size(), expected.size()) << key_length;
    EXPECT_EQ(pairs(walk(index)), expected) << key_length;
    EXPECT_TRUE(IndexFile::sound(dir / "MOVIE.D1X", recno)) << key_length;

    // The same pair twice is refused, wherever it falls in the sort.
    entries.push_back(entries[entries.size() / 2]);
    EXPECT_THROW(IndexFile::build(dir / "MOVIE.D1X", "uppe(title)", key_length, entries),
                 RuntimeFault)
        << key_length;
  }
}

// With a key length of 4, "ABCDEFG" is stored as "ABCD" and "AB" as "AB" with two blanks. A blank
// sorts below 'C', so "AB" comes first although it was given second.
TEST(IndexBuild, KeepsTheKeyTextExactlyAndCutsOrPadsKeys) {
  TempDir dir;
  // 255 characters is the longest key text a build takes; the next test has 256 refused.
  const std::string long_text(255, 'x');
  for (const std::string& text :
       {std::string("uppe(title)"), std::string("str(val(tape_id),10)+str(val(start_no),5)"),
        std::string(), long_text}) {
    IndexFile::build(dir / "K.D1X", text, 4, {{"ABCDEFG", 2}, {"AB", 1}});
    auto index = IndexFile::open(dir / "K.D1X", 2);
    EXPECT_EQ(index.key_text(), text);
    EXPECT_EQ(index.key_length(), 4u);
    auto got = walk(index);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].key, "AB  ");
    EXPECT_EQ(got[1].key, "ABCD");
  }
}

TEST(IndexBuild, RefusesWhatItCannotStoreAndKeepsTheOldFile) {
  TempDir dir;
  const auto path = dir / "MOVIE.D1X";
  IndexFile::build(path, "uppe(title)", 30, {{"OLD", 1}});
  const std::string before = read_file(path);

  // Returns the fault's kind and info for one refused build. A build that succeeds yields
  // miscellaneous, a kind none of the checks below expect, so it fails them too.
  auto fault_of = [&](std::size_t key_length, const std::string& text,
                      std::vector<IndexEntry> entries) {
    try {
      IndexFile::build(path, text, key_length, std::move(entries));
    } catch (const RuntimeFault& f) {
      return std::make_pair(f.kind, f.info);
    }
    return std::make_pair(FaultKind::miscellaneous, std::string("no fault"));
  };
  EXPECT_EQ(fault_of(0, "uppe(title)", {}),
            std::make_pair(FaultKind::database, std::string("zero length index key")));
  EXPECT_EQ(fault_of(256, "uppe(title)", {}).first, FaultKind::expression);
  EXPECT_EQ(fault_of(30, std::string(256, 'x'), {}).first, FaultKind::expression);
  EXPECT_EQ(fault_of(30, "uppe(title)", {{"A", 0}}).first, FaultKind::database);
  // The two equal pairs are kept apart by "B" in the input and become neighbours only once sorted,
  // so comparing entries as they arrive would miss them.
  EXPECT_EQ(fault_of(30, "uppe(title)", {{"A", 3}, {"B", 1}, {"A", 3}}).first, FaultKind::database);

  EXPECT_EQ(read_file(path), before);
  // One directory entry means that the refused builds left no temporary file beside the old index.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(IndexBuild, AFailedWriteOrRenameLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  const auto path = dir / "MOVIE.D2X";
  IndexFile::build(path, "old", 15, {{"1", 1}});
  const std::string before = read_file(path);
  std::vector<IndexEntry> many;
  // Multiplying by 7919 modulo 20011 scatters the keys: records 1, 2 and 3 get 7919, 15838 and
  // 3746. The two numbers share no factor and r stays below 20011, so no key repeats.
  for (std::uint32_t r = 1; r <= 20000; ++r) many.push_back({std::to_string(r * 7919 % 20011), r});

  for (auto trigger :
       {&FaultPlan::fail_write_at, &FaultPlan::fail_flush_at, &FaultPlan::fail_rename_at}) {
    FaultPlan plan;
    // The member pointer sets one trigger on a fresh plan, so each turn fails only the first
    // write, the first flush or the first rename.
    plan.*trigger = 1;
    EXPECT_THROW(IndexFile::build(path, "new", 15, many, &plan), RuntimeFault);
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

TEST(IndexBuild, AnEmptyIndexOpensEmptyAndTakesEntries) {
  TempDir dir;
  IndexFile::build(dir / "E.D1X", "uppe(title)", 30, {});
  EXPECT_TRUE(IndexFile::sound(dir / "E.D1X", 0));
  auto index = IndexFile::open(dir / "E.D1X", 0);
  EXPECT_EQ(index.size(), 0u);
  EXPECT_FALSE(index.first().valid());
  EXPECT_FALSE(index.last().valid());
  EXPECT_FALSE(index.lower_bound("").valid());
  index.insert("", 1);  // the blank key of an appended blank record
  auto c = index.lower_bound("");
  ASSERT_TRUE(c.valid());
  EXPECT_EQ(c.entry().key, std::string(30, ' '));
  EXPECT_EQ(c.entry().recno, 1u);
}

// Stored order is "ABD" 1, "ABD" 2, "ABDE" 4, "XYZ" 3, each padded to 5 bytes. Equal keys go by
// record number, so a seek for "ABD" must give record 1 although record 2 was supplied first.
TEST(IndexSeek, FindsTheFirstKeyAtOrAboveThePrefix) {
  TempDir dir;
  IndexFile::build(dir / "S.D1X", "uppe(title)", 5,
                   {{"XYZ", 3}, {"ABD", 2}, {"ABD", 1}, {"ABDE", 4}});
  auto index = IndexFile::open(dir / "S.D1X", 4);
  struct Seek {
    std::string prefix;
    std::string key;  // empty: none
    std::uint32_t recno;
  };
  // "ABDEF" passes "ABDE " because 'F' is above a blank, and lands on "XYZ". The overlong prefix
  // is cut to the key length; uncut, it would sort after every key and find nothing.
  for (const Seek& s :
       {Seek{"ABC", "ABD  ", 1}, Seek{"ABD", "ABD  ", 1}, Seek{"ABDE", "ABDE ", 4},
        Seek{"ABDEF", "XYZ  ", 3}, Seek{"ABD  ", "ABD  ", 1}, Seek{"XYZ   TOO LONG", "XYZ  ", 3},
        Seek{"", "ABD  ", 1}, Seek{"XZ", "", 0}}) {
    auto c = index.lower_bound(s.prefix);
    if (s.key.empty()) {
      EXPECT_FALSE(c.valid()) << s.prefix;
      // A cursor past the end throws when read instead of handing back an entry.
      EXPECT_THROW(c.entry(), RuntimeFault);
      continue;
    }
    ASSERT_TRUE(c.valid()) << s.prefix;
    EXPECT_EQ(c.entry().key, s.key) << s.prefix;
    EXPECT_EQ(c.entry().recno, s.recno) << s.prefix;
  }
}

TEST(IndexChange, ChangesPersistOnlyThroughACleanClose) {
  TempDir dir;
  const auto path = dir / "C.D1X";
  IndexFile::build(path, "uppe(title)", 10, {{"B", 1}, {"D", 2}});
  {
    auto index = IndexFile::open(path, 2);
    index.insert("C", 3);  // above the limit given at open: the table grew
    index.insert("C", 3);  // already there
    index.erase("B", 1);
    index.erase("B", 1);  // no longer there
    // Two entries, plus "C", minus "B", makes two again; the repeated insert and erase must not
    // move the count.
    EXPECT_EQ(index.size(), 2u);
    // The destructor closes cleanly too.
  }
  EXPECT_TRUE(IndexFile::sound(path, 3));
  EXPECT_FALSE(IndexFile::sound(path, 2)) << "record 3 is past a table of 2 records";
  auto index = IndexFile::open(path, 3);
  auto got = walk(index);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].key, "C         ");
  EXPECT_EQ(got[0].recno, 3u);
  EXPECT_EQ(got[1].recno, 2u);

  // This cursor is taken before the close to show that closing also stops cursors already handed
  // out. The second close must do nothing.
  auto c = index.first();
  index.close();
  index.close();
  EXPECT_THROW(c.next(), RuntimeFault);
  EXPECT_THROW(index.insert("E", 4), RuntimeFault);
}

TEST(IndexChange, MarkDirtyWritesTheMarkAloneUntilACleanClose) {
  TempDir dir;
  const auto path = dir / "M.D1X";
  IndexFile::build(path, "uppe(title)", 10, {{"B", 1}, {"D", 2}});
  {
    std::vector<std::string> journal;
    // The index goes on using the plan and its journal after open, so both are declared before it
    // and outlive its destructor, which still writes.
    FaultPlan plan;
    plan.journal = &journal;
    auto index = IndexFile::open(path, 2, &plan);
    index.mark_dirty();
    index.mark_dirty();
    EXPECT_EQ(journal, (std::vector<std::string>{"write M.D1X@0", "flush M.D1X"}))
        << "the header page, flushed, once";
    EXPECT_FALSE(IndexFile::sound(path, 2)) << "dirty on disk while open";
    // Marking the file dirty must leave the entries readable and unchanged.
    EXPECT_EQ(pairs(walk(index)), pairs({{"B         ", 1}, {"D         ", 2}}));
  }
  EXPECT_TRUE(IndexFile::sound(path, 2));

  // A mark that did not reach the disk leaves nothing to trust in the object.
  FaultPlan plan;
  plan.fail_write_at = 1;
  auto index = IndexFile::open(path, 2, &plan);
  EXPECT_THROW(index.mark_dirty(), RuntimeFault);
  // Even a read, which has no write to fail, is refused once the mark has failed.
  EXPECT_THROW(index.first(), RuntimeFault);
}

TEST(IndexChange, AFailedWriteLeavesTheFileDirtyAndTheObjectRefusing) {
  TempDir dir;
  const auto path = dir / "F.D1X";
  std::vector<IndexEntry> entries;
  for (std::uint32_t r = 1; r <= 480; ++r) entries.push_back({"T" + std::to_string(r), r});
  // Each case fails a different write of an insert that splits the first leaf: the
  // dirty mark, the neighbour's back link, the new leaf, the old leaf, the parent.
  for (std::uint64_t nth = 1; nth <= 5; ++nth) {
    // Building afresh replaces the dirty file left by the previous case, so each one starts from
    // the same tree.
    IndexFile::build(path, "uppe(title)", 30, entries);
    {
      // A bulk load leaves room in its leaves: keys that sort first fill the first
      // leaf (page 1) up to what a leaf of 34-byte entries holds.
      const std::string bytes = read_file(path);
      // The count comes from a copy of the file read before the inserts, so it stays put while
      // they change the index. Every "T0..." key sorts before "T1", so each insert goes into this
      // leaf until it is exactly full.
      const char* first_leaf = bytes.data() + kIndexPageSize;
      auto index = IndexFile::open(path, 1000);
      for (std::size_t k = get16(first_leaf + index_offset::count);
           k < IndexLayout(30).leaf_capacity; ++k)
        index.insert("T0" + std::to_string(k), static_cast<std::uint32_t>(500 + k));
    }
    {
      FaultPlan plan;
      auto index = IndexFile::open(path, 1000, &plan);
      // Set after open, so the count covers the insert's own writes. The pair ("T1", 999) sorts
      // right after ("T1", 1), inside the full first leaf, and forces the split.
      plan.fail_write_at = nth;
      EXPECT_THROW(index.insert("T1", 999), RuntimeFault) << nth;
      EXPECT_THROW(index.insert("T2", 998), RuntimeFault) << nth;
      EXPECT_THROW(index.first(), RuntimeFault) << nth;
    }
    // The dirty mark is the first write. If it fails, the disk still holds the clean header and
    // untouched pages; from the second write on the mark is already there, and destroying the
    // index must not clear it.
    if (nth == 1) {
      EXPECT_TRUE(IndexFile::sound(path, 1000)) << "nothing was written";
    } else {
      EXPECT_FALSE(IndexFile::sound(path, 1000)) << nth;
      try {
        IndexFile::open(path, 1000);
        ADD_FAILURE() << "a dirty file opened";
      } catch (const RuntimeFault& f) {
        EXPECT_EQ(f.info, "index file corrupted");
      }
    }
  }
}

}  // namespace
}  // namespace reelix
