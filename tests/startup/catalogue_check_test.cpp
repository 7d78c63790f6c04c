/*
 * Runs the start-up check on a directory of catalogue files and looks at what it makes, rebuilds
 * or leaves alone. Most tests make a sound set with first_run, change one thing, run the check
 * again and read the message on the screen. Inode numbers taken before and after tell whether an
 * index file was replaced. Walking the titles in title order then shows whether the indexes agree
 * with the table.
 */
#include "startup/catalogue_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "services/catalogue.h"
#include "services/runtime.h"
#include "storage/fault.h"
#include "storage/index/index.h"
#include "storage/index/index_format.h"
#include "storage/index/key_expressions.h"
#include "storage/memvar_file.h"
#include "storage/table/table.h"
#include "support/cp437_text.h"
#include "support/headless_runtime.h"
#include "support/memvar_bytes.h"
#include "support/peer_command.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;
using testing::cp437;
using testing::memvar_entry;

// Gives 0 when the file can't be examined, so a missing file still has a value to compare.
ino_t inode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// h.dir is the directory behind drive C, which is why a fault names a file in it as "C:MOVIE.DAT".
struct CatalogueCheck : ::testing::Test {
  testing::HeadlessRuntime h;
  void SetUp() override { set_palette(h.rt); }
  fs::path file(const std::string& name) { return h.dir / name; }
  // Both messages the tests expect are exactly 20 characters long, so 20 blanks mean that nothing
  // was written.
  std::string message() { return h.text(1, 30, 49); }
  // A full first run, then the screen cleared, as the main loop would.
  void first_run() {
    check_catalogue_files(h.rt);
    // Without clearing, the message of the first run would still be there and be taken for one
    // from the next check.
    h.rt.screen.set_colour(Colour::standard_only({code::W, code::N}));
    h.rt.screen.clear();
  }
  // A hand-made index says it was closed with the table as it is, as ours do.
  void stamp(const fs::path& index, std::uint32_t records = 0) {
    // records has to be the number of records the index was built for: 0 for an empty table,
    // otherwise the number of entries.
    IndexFile ix = IndexFile::open(index, records);
    // The table is opened read-only, so taking its stamp can't change the state that the stamp
    // describes.
    ix.close(Table::open(file("MOVIE.DAT"), {}, File::Mode::read_only).stamp());
  }
  // The four index files as an earlier build wrote them over the table as it is, and
  // closed with it: format version 1 or 2 (the builds before accent folding), text keys
  // upper-cased in A-Z only (so accented letters sorted after Z), key lengths 30, 15, 40
  // and 34.
  void write_earlier_build_indexes(std::uint16_t version) {
    auto ascii_upper = [](std::string s) {
      std::transform(s.begin(), s.end(), s.begin(), [](char c) {
        // Other bytes pass unchanged: É is 0x90 in code page 437 and so sorts after Z, which is
        // 0x5A.
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      });
      return s;
    };
    // The lengths add up from the key parts: 15 is 10 + 5 from the two str() calls, 40 is a type
    // of 10 and a title of 30, and 34 is a year of 4 and a title of 30.
    const std::vector<std::size_t> lengths = {30, 15, 40, 34};
    std::vector<std::vector<IndexEntry>> entries(4);
    {
      // The block ends this table's life before stamp() opens the same file again.
      Table t = Table::open(file("MOVIE.DAT"), {}, File::Mode::read_only);
      auto field = [&t](std::uint32_t recno, const char* name) {
        return t.read_field(recno, *t.field_index(name));
      };
      const BoundKey tape(catalogue_keys()[1], t);  // the one key whose form stays
      for (std::uint32_t r = 1; r <= t.record_count(); ++r) {
        const std::string title = ascii_upper(field(r, "TITLE"));
        entries[0].push_back({title, r});
        entries[1].push_back({tape(t.read_record(r)), r});
        entries[2].push_back({ascii_upper(field(r, "TYPE")) + title, r});
        entries[3].push_back({field(r, "YEAR") + title, r});
      }
    }
    for (std::size_t i = 0; i < 4; ++i) {
      const fs::path p = file("MOVIE.D" + std::to_string(i + 1) + "X");
      IndexFile::build(p, catalogue_keys()[i].text, lengths[i], entries[i]);
      stamp(p, static_cast<std::uint32_t>(entries[i].size()));
      // The version is changed last, because build and stamp() work on the file through IndexFile
      // in its present format.
      std::string bytes = testing::read_file(p);
      IndexPage header;
      std::copy_n(bytes.data(), kIndexPageSize, header.bytes.data());
      put16(header.at(index_offset::version), version);
      // The page is sealed again after the change, so that the check meets an old version and not
      // a damaged header.
      seal_page(header);
      std::copy_n(header.bytes.data(), kIndexPageSize, bytes.data());
      testing::write_file(p, bytes);
    }
  }
  // The titles in title order, as the program shows them.
  std::vector<std::string> titles() {
    open_catalogue(h.rt, true);
    std::vector<std::string> out;
    for (h.rt.work.go_top(); !h.rt.work.eof(); h.rt.work.skip(1)) {
      std::string t = h.rt.work.read_field("TITLE");
      // For a title of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, which
      // leaves an empty string.
      out.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
    }
    // Closed again so that a check can follow directly.
    h.rt.work.close();
    return out;
  }
  // The files are kept open until the test ends: a file removed or replaced later
  // could otherwise hand its inode number on to the new one.
  std::array<ino_t, 4> index_inodes() {
    std::array<ino_t, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
      const fs::path p = file("MOVIE.D" + std::to_string(i + 1) + "X");
      const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
      // A missing file gives no descriptor to hold, and its entry becomes 0.
      if (fd >= 0) held_.push_back(fd);
      out[i] = inode(p);
    }
    return out;
  }
  ~CatalogueCheck() override {
    for (int fd : held_) ::close(fd);
  }
  std::vector<int> held_;
};

TEST_F(CatalogueCheck, FirstRunMakesEveryFile) {
  check_catalogue_files(h.rt);
  // Three messages at row 1, column 30: the last one covers the others.
  EXPECT_EQ(message(), "Creating System file");
  EXPECT_EQ(h.attr(1, 30), 0x9F) << "blinking bright white on blue";
  EXPECT_EQ(h.rt.screen.colour(), (Colour{code::W, code::B}));

  const std::string dat = testing::read_file(file("MOVIE.DAT"));
  // A 32-byte header and 15 field entries of 32 bytes make 512; the three bytes after them are
  // 0x0D, 0x00 and the end mark 0x1A.
  ASSERT_EQ(dat.size(), 515u);
  EXPECT_EQ(dat[0], 3);
  EXPECT_EQ(dat.substr(4, 4), std::string(4, '\0')) << "no records";
  // Lengths are stored low byte first, and the casts keep a byte above 0x7F from turning negative.
  // The 514 counts the two bytes after the field entries but not the end mark.
  EXPECT_EQ(static_cast<unsigned char>(dat[8]) | static_cast<unsigned char>(dat[9]) << 8, 514);
  EXPECT_EQ(static_cast<unsigned char>(dat[10]) | static_cast<unsigned char>(dat[11]) << 8, 352);
  EXPECT_EQ(dat.substr(32, 11), std::string("TITLE\0\0\0\0\0\0", 11));
  EXPECT_EQ(dat[32 + 11], 'C');
  EXPECT_EQ(dat[32 + 16], 30);
  // The fifteenth and last field entry, after 14 others.
  EXPECT_EQ(dat.substr(32 + 14 * 32, 7), "REMARK3");
  EXPECT_EQ(dat.substr(512), std::string("\x0D\x00\x1A", 3));

  for (const char* name : {"MOVIE.D1X", "MOVIE.D2X", "MOVIE.D3X", "MOVIE.D4X"})
    EXPECT_TRUE(IndexFile::sound(file(name), 0)) << name;
  EXPECT_EQ(
      testing::read_file(file("REELIX.SYS")),
      memvar_entry("USR_DEF1", "User Def 1") + memvar_entry("USR_DEF2", "User Def 2") + "\x1A");
  EXPECT_FALSE(fs::exists(file("TEMPDAT.$$$")));
}

TEST_F(CatalogueCheck, SoundFilesAreLeftAloneWithoutAMessage) {
  first_run();
  auto before = index_inodes();
  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), std::string(20, ' '));
  EXPECT_EQ(index_inodes(), before);
}

TEST_F(CatalogueCheck, OneMissingIndexRebuildsAllFour) {
  first_run();
  auto before = index_inodes();
  fs::remove(file("MOVIE.D3X"));
  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), "Creating Index files");
  auto after = index_inodes();
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(after[i], before[i]) << "MOVIE.D" << i + 1 << "X";
}

TEST_F(CatalogueCheck, AnIndexLeftDirtyOrDamagedIsRebuilt) {
  first_run();
  auto before = index_inodes();
  std::string bytes = testing::read_file(file("MOVIE.D2X"));
  // XOR with a value other than zero changes the byte whatever it holds, so the damage is certain.
  bytes[bytes.size() / 2] ^= 0x5A;
  testing::write_file(file("MOVIE.D2X"), bytes);
  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), "Creating Index files");
  // The first index was sound, yet it is replaced too: one bad index has the whole set rebuilt.
  EXPECT_NE(index_inodes()[0], before[0]);
  EXPECT_TRUE(IndexFile::sound(file("MOVIE.D2X"), 0));
}

// A start reads no index past its root: a page damaged deeper down is found when it is
// first read, its keys never used, and the index is rebuilt at the next start.
TEST_F(CatalogueCheck, APageDamagedDeepInAnIndexIsCaughtWhenReadAndRebuiltNextStart) {
  first_run();
  std::vector<std::string> all;
  {
    Table t = Table::open(file("MOVIE.DAT"));
    for (int r = 0; r < 400; ++r) {  // 119 title entries fill a leaf: four leaves
      // Counting from 1000 keeps the numbers at four digits, so text order and record order are
      // the same and all can serve as the expected list.
      all.push_back("Title " + std::to_string(1000 + r));
      t.write_field(t.append_blank(), 0, all.back());
    }
    t.close();
  }
  // The records went in through Table alone, past the indexes, so this check rebuilds them with
  // all 400 entries.
  check_catalogue_files(h.rt);
  ASSERT_EQ(titles(), all);
  std::string bytes = testing::read_file(file("MOVIE.D1X"));
  // Byte 100 of the third 4096-byte page, behind the header page and the first leaf.
  bytes[2 * 4096 + 100] ^= 0x5A;  // the second leaf, written after the first
  testing::write_file(file("MOVIE.D1X"), bytes);
  auto before = index_inodes();

  // Takes away the rebuild message from the check above, which message() would otherwise still
  // find.
  h.rt.screen.clear();
  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), std::string(20, ' ')) << "the damaged leaf is not read at the start";
  EXPECT_EQ(index_inodes(), before);
  open_catalogue(h.rt, true);
  std::vector<std::string> seen;
  try {
    // Titles from the first leaf come through as usual; the fault arises when the walk needs the
    // damaged one.
    for (h.rt.work.go_top(); !h.rt.work.eof(); h.rt.work.skip(1)) {
      std::string t = h.rt.work.read_field("TITLE");
      seen.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
    }
    ADD_FAILURE() << "the damaged leaf went unnoticed";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.info, "index file corrupted");
  }
  h.rt.work.close();
  // Has to come before the next line, where begin() + seen.size() must not pass the end of all.
  ASSERT_LT(seen.size(), all.size());
  EXPECT_EQ(seen, std::vector<std::string>(all.begin(), all.begin() + seen.size()));

  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), "Creating Index files");
  EXPECT_EQ(titles(), all);
  EXPECT_TRUE(IndexFile::sound(file("MOVIE.D1X"), 400));
}

TEST_F(CatalogueCheck, TheTitleKeyTextDecidesExactly) {
  first_run();
  // Written in capitals: a different text, so all four are rebuilt, silently.
  IndexFile::build(file("MOVIE.D1X"), "UPPE(TITLE)", 30, {});
  // With a stamp that matches the table, the key text is all that can cause the rebuild.
  stamp(file("MOVIE.D1X"));
  auto before = index_inodes();
  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), std::string(20, ' '));
  auto after = index_inodes();
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(after[i], before[i]);
  open_catalogue(h.rt, true);
  EXPECT_EQ(h.rt.work.index_key_text(), "uppe(title)");
  h.rt.work.close();

  // More text after "uppe(title)" passes.
  IndexFile::build(file("MOVIE.D1X"), "uppe(title)+year", 30, {});
  stamp(file("MOVIE.D1X"));
  before = index_inodes();
  check_catalogue_files(h.rt);
  EXPECT_EQ(index_inodes(), before);
}

TEST_F(CatalogueCheck, IndexesOfAnEarlierBuildAreRebuiltOnceThenKept) {
  first_run();
  open_catalogue(h.rt, true);
  for (const std::string& title : {std::string("Zorro"), cp437("Éclair"), std::string("Eagle")}) {
    h.rt.work.append_blank();
    h.rt.work.store_field("TITLE", title);
  }
  h.rt.work.close();
  // Both versions written before accent folding sort "Éclair" after "Zorro".
  for (const std::uint16_t version : {1, 2}) {
    SCOPED_TRACE("version " + std::to_string(version));
    h.rt.screen.clear();
    write_earlier_build_indexes(version);
    // Taken after the old-format files are written, so the comparison is with those and not with
    // the set before them.
    const auto before = index_inodes();
    check_catalogue_files(h.rt);
    EXPECT_EQ(message(), "Creating Index files");
    const auto rebuilt = index_inodes();
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_NE(rebuilt[i], before[i]) << "MOVIE.D" << i + 1 << "X";
    // Sorted with É as E, "Eagle" comes before "Éclair" and both before "Zorro".
    EXPECT_EQ(titles(), (std::vector<std::string>{"Eagle", cp437("Éclair"), "Zorro"}));

    h.rt.screen.clear();
    check_catalogue_files(h.rt);
    EXPECT_EQ(message(), std::string(20, ' ')) << "built the new way: kept";
    EXPECT_EQ(index_inodes(), rebuilt);
  }
}

TEST_F(CatalogueCheck, ATableChangedByAnotherProgramGetsItsIndexesRebuilt) {
  first_run();
  // Opened with its indexes, so the new record enters them as well and closing leaves them in step
  // with the table.
  open_catalogue(h.rt, true);
  h.rt.work.append_blank();
  h.rt.work.store_field("TITLE", "Brazil");
  h.rt.work.close();
  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), std::string(20, ' ')) << "our own change needs no rebuild";
  {
    // Another program appends a record while we are not running.
    Table t = Table::open(file("MOVIE.DAT"));
    // Field 0 is TITLE. Writing through Table alone leaves the indexes without this record and
    // with a stamp that no longer fits.
    t.write_field(t.append_blank(), 0, "Alien");
    t.close();
  }
  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), "Creating Index files");
  EXPECT_EQ(titles(), (std::vector<std::string>{"Alien", "Brazil"}));
}

// The round trip the README invites: python3-dbf appends to and retitles the table
// between two runs, and title order then holds every record exactly once, also after
// an edit of ours to the retitled record.
TEST_F(CatalogueCheck, RecordsAnotherProgramAddsOrRetitlesStandOnceInTitleOrder) {
  first_run();
  open_catalogue(h.rt, true);
  for (const char* title : {"Brazil", "Alien"}) {
    h.rt.work.append_blank();
    h.rt.work.store_field("TITLE", title);
  }
  h.rt.work.close();
  // The é is passed as the UTF-8 bytes C3 A9 and expected back as 82, its single byte in code page
  // 437.
  testing::run_peer(
      std::string(REELIX_PEER_PYTHON) + " " +
      testing::shell_quoted(std::string(REELIX_SOURCE_DIR) + "/tests/storage/peers/dbf_change.py") +
      " " + testing::shell_quoted(file("MOVIE.DAT").string()) +
      " append Zardoz append Am\xC3\xA9lie retitle Alien Aliens");
  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), "Creating Index files");
  EXPECT_EQ(titles(), (std::vector<std::string>{"Aliens", "Am\x82lie", "Brazil", "Zardoz"}));
  // An edit of the record retitled outside moves its one entry.
  open_catalogue(h.rt, true);
  // Keys are held in capitals, so the search text is too. The assertion stops the test before the
  // edit could reach a different record.
  ASSERT_TRUE(h.rt.work.seek("ALIENS"));
  h.rt.work.store_field("TITLE", "Aliens 2");
  h.rt.work.close();
  check_catalogue_files(h.rt);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Aliens 2", "Am\x82lie", "Brazil", "Zardoz"}));
}

TEST_F(CatalogueCheck, LeftoverTemporariesGoAndNothingElse) {
  first_run();
  // The names cover a plain ".new" and the forms with a six-character ending; MOVIE.TXT belongs to
  // no catalogue file, so its ".new" has to survive.
  const char* const ours[] = {"MOVIE.D4X.new", "MOVIE.D1X.new-Ab12Cd", "MOVIE.DAT.pak-xYz789"};
  for (const char* name : ours) testing::write_file(file(name), "left by a kill");
  testing::write_file(file("MOVIE.TXT.new"), "someone else's");
  check_catalogue_files(h.rt);
  for (const char* name : ours) EXPECT_FALSE(fs::exists(file(name))) << name;
  EXPECT_TRUE(fs::exists(file("MOVIE.TXT.new")));
}

TEST_F(CatalogueCheck, ASecondCopyFindsTheCatalogueInUseAndTouchesNothing) {
  first_run();
  // A leftover of this name would be removed by a check that got that far, so its survival shows
  // that the second copy stopped before the clean-up.
  testing::write_file(file("MOVIE.D2X.new"), "the first copy's, in use");
  testing::HeadlessRuntime second;
  // Both runtimes now see the same directory as drive C, while h.rt lives on and still holds the
  // catalogue from first_run.
  second.rig.platform().drives.map('C', h.dir.path());
  try {
    check_catalogue_files(second.rt);
    ADD_FAILURE() << "the second copy went on";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.info, "catalogue in use");
    EXPECT_EQ(e.cause, FaultCause::in_use);
  }
  EXPECT_TRUE(fs::exists(file("MOVIE.D2X.new")));
}

TEST_F(CatalogueCheck, ALinkToAMissingCatalogueIsAnOpenErrorNotANewTable) {
  // The link's target doesn't exist, so a test that follows links would report no file and lead to
  // a new, empty table in place of the real one.
  fs::create_symlink(h.dir / "unmounted" / "MOVIE.DAT", file("MOVIE.DAT"));
  try {
    check_catalogue_files(h.rt);
    ADD_FAILURE() << "the start went on";
  } catch (const RuntimeFault& e) {
    EXPECT_EQ(e.kind, FaultKind::open);
    EXPECT_EQ(e.operand, "C:MOVIE.DAT");
  }
  EXPECT_TRUE(fs::is_symlink(file("MOVIE.DAT")));
}

TEST_F(CatalogueCheck, AnIndexThatIsNotAFileIsRebuiltWithoutWaitingOnIt) {
  first_run();
  fs::remove(file("MOVIE.D1X"));
  // Opening a FIFO for reading normally blocks until a writer comes, so a check that simply opened
  // this index would hang. The old file goes first because mkfifo fails on a name in use.
  ASSERT_EQ(::mkfifo(file("MOVIE.D1X").c_str(), 0644), 0);
  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), "Creating Index files");
  EXPECT_TRUE(fs::is_regular_file(file("MOVIE.D1X")));
}

TEST_F(CatalogueCheck, ATableMadeAnewGetsNewIndexesToo) {
  first_run();
  open_catalogue(h.rt, true);
  h.rt.work.append_blank();
  h.rt.work.store_field("TITLE", "Gone");
  h.rt.work.close();
  // Only the table goes; the four indexes stay behind, each with an entry for a record the new
  // table won't have.
  fs::remove(file("MOVIE.DAT"));
  check_catalogue_files(h.rt);
  for (const char* name : {"MOVIE.D1X", "MOVIE.D2X", "MOVIE.D3X", "MOVIE.D4X"})
    EXPECT_TRUE(IndexFile::sound(file(name), 0)) << name << " holds no stale record";
}

TEST_F(CatalogueCheck, SystemFileLabelsAreKeptOrBothReset) {
  first_run();
  // Labels are ten characters, filled up with blanks, and the check loads them from the file into
  // the publics.
  write_user_labels(file("REELIX.SYS"), "Laserdisc ", "Betamax   ");
  check_catalogue_files(h.rt);
  EXPECT_EQ(h.rt.pub.USR_DEF1, "Laserdisc ");
  EXPECT_EQ(h.rt.pub.USR_DEF2, "Betamax   ");
  EXPECT_EQ(message(), std::string(20, ' '));

  // A seven-character label makes the file invalid: both labels go back.
  testing::write_file(file("REELIX.SYS"), memvar_entry("USR_DEF1", "Laser  ") +
                                              memvar_entry("USR_DEF2", "Betamax   ") + "\x1A");
  check_catalogue_files(h.rt);
  EXPECT_EQ(message(), "Creating System file");
  EXPECT_EQ(h.rt.pub.USR_DEF1, "User Def 1");
  EXPECT_EQ(h.rt.pub.USR_DEF2, "User Def 2");
  // Two entries of 43 bytes and the end mark 0x1A.
  EXPECT_EQ(fs::file_size(file("REELIX.SYS")), 87u);
}

TEST_F(CatalogueCheck, AnotherDataDriveHoldsTheCatalogueButNotTheSystemFile) {
  fs::create_directory(h.dir / "a");
  h.rig.platform().drives.map('A', h.dir / "a");
  // Moves the catalogue files to drive A; file() still points into drive C's directory, where only
  // the system file may appear.
  h.rt.pub.DRIVE = "A:";
  check_catalogue_files(h.rt);
  EXPECT_TRUE(fs::exists(h.dir / "a" / "MOVIE.DAT"));
  EXPECT_TRUE(fs::exists(h.dir / "a" / "MOVIE.D4X"));
  EXPECT_FALSE(fs::exists(h.dir / "a" / "REELIX.SYS"));
  EXPECT_TRUE(fs::exists(file("REELIX.SYS")));
  EXPECT_FALSE(fs::exists(file("MOVIE.DAT")));
}

TEST_F(CatalogueCheck, ReindexingAnEmptyCatalogueLeavesFourEmptyIndexes) {
  first_run();
  open_catalogue(h.rt, false);
  INDX(h.rt);
  h.rt.work.close();
  // The first key is spelled "uppe" and the others "upper"; the start check compares the first
  // text, so INDX has to write it exactly like this.
  const char* keys[] = {"uppe(title)", "str(val(tape_id),10)+str(val(start_no),5)",
                        "upper(type)+upper(title)", "year+upper(title)"};
  for (int order = 1; order <= 4; ++order) {
    fs::path p = file("MOVIE.D" + std::to_string(order) + "X");
    IndexFile index = IndexFile::open(p, 0);
    EXPECT_EQ(index.size(), 0u);
    // Orders count from 1 and the array from 0.
    EXPECT_EQ(index.key_text(), keys[order - 1]);
  }
}

}  // namespace
}  // namespace reelix
