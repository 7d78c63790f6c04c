// --import: what it names in a file it refuses, what the form's checks make of the
// values it takes, which way the indexes follow, and the lock it shares with a running
// copy.
#include "exchange/csv_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/csv_pieces.h"
#include "services/catalogue.h"
#include "startup/command_words.h"
#include "startup/stored_catalogue.h"
#include "storage/file/folder_lock.h"
#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;
using testing::run_words;
using testing::stored_records;

// One file the import must refuse. The name in `what` only labels the case in the test output; the
// other two fields are the input and the exact result.
struct BadFile {
  const char* what;
  // A std::string rather than a character pointer, since one case is made of NUL bytes, which
  // would end a C string at once.
  std::string csv;
  // In the order they are found, row by row and, within a row, field by field. A case can list at
  // most 20, because the test also compares this size with problem_count, which goes on counting
  // after the list is full.
  std::vector<std::string> problems;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadFile's own
// namespace. With it a failing case shows its short name instead of a dump of the struct.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.what;
}

class BadImport : public ::testing::TestWithParam<BadFile> {};

// n letters e-acute in UTF-8; each is one character, 0x82 in code page 437.
std::string e_acute(int n) {
  // Two bytes to a character, so e_acute(31) is 62 bytes long but 31 characters wide. That
  // difference is what the width cases rely on.
  std::string s;
  for (int i = 0; i < n; ++i) s += "\xC3\xA9";
  return s;
}

// Six columns, so each row written under this header needs five commas; a row with fewer values is
// itself a problem, as the "2 values" case shows.
const std::string kHead = "TITLE,YEAR,SPEED,RATING,MINUTES,REMARK1\r\n";
const std::string kGood = "Alien,1979,SP,R,117,\r\n";

// The file read in pieces of a line (or a row) each, of a few rows, and whole.
constexpr std::size_t kPieceSizes[] = {1, 30, kImportPieceBytes};

// A new stream on each call, so that every piece size starts from the first byte of the same text.
ImportRows read_in_pieces(const std::string& csv, std::size_t piece_bytes) {
  std::istringstream in(csv);
  return read_import_rows(in, piece_bytes);
}

TEST_P(BadImport, NamesEachProblemAndKeepsNoRow) {
  // Line numbers and open quotes have to carry over from one piece to the next, so the messages
  // must come out the same for all three sizes.
  for (const std::size_t bytes : kPieceSizes) {
    const ImportRows rows = read_in_pieces(GetParam().csv, bytes);
    EXPECT_EQ(rows.problems, GetParam().problems) << bytes;
    EXPECT_EQ(rows.problem_count, GetParam().problems.size()) << bytes;
    // One bad row refuses the file as a whole: several cases have good rows before the bad one,
    // and those must not be counted or left in a block either.
    EXPECT_EQ(rows.count, 0u) << bytes;
    EXPECT_TRUE(rows.blocks.empty()) << bytes;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadImport,
    ::testing::Values(
        BadFile{"empty", "", {"line 1: nothing there, where a header row should name the columns"}},
        BadFile{"a column twice", "title,Title\r\n", {"line 1: column TITLE twice"}},
        BadFile{"no title",
                "YEAR\r\n1999\r\n",
                {"line 1: no TITLE column, and every entry needs a title"}},
        BadFile{"the fifth line's year",
                kHead + kGood + kGood + kGood + "Aliens,19x9,SP,R,137,\r\n",
                {"line 5, YEAR: \"19x9\" is not a whole number"}},
        BadFile{"every field checked, every row",
                kHead + "Alien,1979,XP,PG13,12345,\r\n" + kGood + "   ,1986,,,,\r\n",
                {"line 2, SPEED: \"XP\" is not a speed code (SP, LP, EP, EL, LD)",
                 "line 2, RATING: \"PG13\" is not a rating code (N/R, G, PG, PG-13, R, NC-17, X)",
                 "line 2, MINUTES: \"12345\" is longer than 4 characters",
                 "line 4, TITLE: blank, and every entry needs a title"}},
        BadFile{"widths count characters, not bytes",
                kHead + e_acute(31) + ",,,,,\r\n",
                {"line 2, TITLE: \"" + e_acute(31) + "\" is longer than 30 characters"}},
        BadFile{"text code page 437 cannot hold",
                kHead +
                    "Alien \xE6\x98\xA0"
                    "5,,,,,\r\nAlien,,,,,\"x\ty\"\r\n" +
                    "Alien,,,,,\"two\r\nlines\"\r\n" + "Alien,,,,,\x81(\r\n" + kGood +
                    "Alien,1979\r\n",
                {"line 2, TITLE: \"\xE6\x98\xA0\" (U+6620) is not in code page 437",
                 "line 3, REMARK1: holds a tab", "line 4, REMARK1: holds a line break",
                 "line 6, REMARK1: not UTF-8 text",
                 "line 8: 2 values, where the header names 6 columns"}},
        BadFile{"a stray quote",
                kHead + kGood + "Ali\"en,1979,SP,R,117,\r\n",
                {"line 3: a quote inside a value that does not begin with one"}},
        BadFile{"text after a closing quote",
                kHead + "\"Alien\" 2,1979,SP,R,117,\r\n",
                {"line 2: text after the closing quote of a value"}},
        BadFile{"a quote never closed",
                kHead + kGood + "\"Alien,1979,SP,R,117,\r\n" + kGood,
                {"line 3: a quote opened here is never closed"}},
        BadFile{"lines that end in CR alone",
                "TITLE,YEAR\rAlien,1979\r\rAliens,19x9\r",
                {"line 4, YEAR: \"19x9\" is not a whole number"}},
        BadFile{"lines that end in CR alone among others",
                "TITLE,YEAR\rAlien,1979\r\nAlien,1979\r\rAlien,1979\r\nAliens,19x9\r\n",
                {"line 6, YEAR: \"19x9\" is not a whole number"}},
        BadFile{"rows after a break of the format are not read",
                kHead + "\"Alien\r\n2\",1979,SP,R,117,\r\n" + kGood + "A\"b\r\n" + kGood +
                    "Aliens,19x9,SP,R,137,\r\n",
                {"line 2, TITLE: holds a line break",
                 "line 5: a quote inside a value that does not begin with one"}},
        BadFile{"a break in the header row",
                "TITLE,\"YEAR\r\n" + kGood,
                {"line 1: a quote opened here is never closed"}},
        // Read no further than a line could be, whatever follows.
        BadFile{"a line with no end",
                kHead + kGood + kGood + "\"" + std::string(3 * CsvPieces::kLongestLine, 'x'),
                {"line 4: longer than any row could hold"}},
        BadFile{"a header with no end",
                std::string(3 * CsvPieces::kLongestLine, '\0'),
                {"line 1: longer than any row could hold"}}));

// A device that never ends is read only as far as one line could be.
TEST(BadImport, AnEndlessDeviceStopsAtOnce) {
  testing::HeadlessRuntime h;
  // The device gives NUL bytes without a line end, so the length limit on a line is what ends this
  // run; without it the test would hang rather than fail.
  const testing::WordsRan r = run_words(h.rig.platform(), {"--import", "/dev/zero"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "reelix: line 1: longer than any row could hold\n"
            "reelix: nothing imported from /dev/zero\n");
}

TEST(BadImport, ListsTheFirstTwentyProblemsAndCountsTheRest) {
  std::string csv = "TITLE,YEAR\r\n";
  for (int i = 0; i < 25; ++i) csv += "Alien,year\r\n";
  std::istringstream in(csv);
  const ImportRows rows = read_import_rows(in);
  ASSERT_EQ(rows.problems.size(), 20u);
  EXPECT_EQ(rows.problems.back(), "line 21, YEAR: \"year\" is not a whole number");
  EXPECT_EQ(rows.problem_count, 25u);
}

// Where one block ends and the next begins may depend on the piece size, so only the joined bytes
// are compared.
std::string records_of(const ImportRows& rows) {
  std::string all;
  for (const std::string& block : rows.blocks) all += block;
  return all;
}

// Row ends of every kind, blank lines, a byte-order mark and quoted commas and quotes:
// the same records whatever the pieces.
TEST(Import, RecordsDoNotDependOnThePieces) {
  // Four rows: the values A, "b" and 3" come out of doubled quotes, blank lines follow B and C,
  // and the last row ends with the text instead of a line end.
  const std::string rows = "\"A, \"\"b\"\"\",1\r\nB,2\n\nC,\"3\"\"\"\r\rD,\"4\"";
  struct File {
    std::string csv;
    std::uint32_t count;
  };
  // The second file has blank lines before its header, which ends in CR alone. In the third, the
  // hundred line ends fill whole pieces of 30 bytes that hold no row at all.
  const File files[] = {
      {"\xEF\xBB\xBFTITLE,REMARK1\r\n" + rows, 4},
      {"\r\n\r\nTITLE,REMARK1\r" + rows + "\r\n", 4},
      {"TITLE,REMARK1\n" + std::string(100, '\n') + "E,5\n", 1},
  };
  for (const File& f : files) {
    const ImportRows whole = read_in_pieces(f.csv, kImportPieceBytes);
    // Checked first, because a refused file keeps no records, and two refusals would compare as
    // equal below.
    EXPECT_EQ(whole.problems, std::vector<std::string>{}) << f.csv;
    EXPECT_EQ(whole.count, f.count) << f.csv;
    for (const std::size_t bytes : kPieceSizes) {
      const ImportRows pieces = read_in_pieces(f.csv, bytes);
      EXPECT_EQ(pieces.count, whole.count) << bytes;
      EXPECT_EQ(records_of(pieces), records_of(whole)) << bytes;
    }
  }
}

// The values as the form would have left them: columns found by name in any order and
// case, a missing one blank, the "!" pictures in upper case, blanks where the form
// leaves them, and text in code page 437.
TEST(Import, TakesValuesAsTheFormLeavesThem) {
  testing::HeadlessRuntime h;
  // Thirty characters is the widest title taken; 31 are refused in the cases above. In UTF-8 these
  // are 60 bytes, so a limit counted in bytes would turn this row away.
  const std::string accented = e_acute(30);
  // The second column name and the values after it vary on purpose: "comedy" gains only a capital
  // first letter, while "ep" and "n/r" go wholly to upper case. The blanks around 1999 are
  // dropped, but those in front of a title are kept.
  const std::string csv =
      "\xEF\xBB\xBF remark1 ,Rating,speed,Type,title,year,TAPE_ID\r\n"
      "x,pg-13,ep,comedy,Star Wars,1977,007\r\n"
      "\n"
      "\"He said \"\"hi\"\", twice\",n/r,,,\"  Leading blanks\", 1999 ,\n" +
      accented + ",,el,drama,\"" + accented + "\",,\r\n";
  const testing::WordsRan r = run_words(h.rig.platform(), {"--import", "-"}, csv);
  EXPECT_EQ(r.status, 0) << r.err;
  // The report goes to standard error, and standard output stays empty.
  EXPECT_EQ(r.err, "reelix: 3 entries imported from standard input into C:MOVIE.DAT\n");
  EXPECT_EQ(r.out, "");
  // One byte for each letter once converted, so the stored value is 30 bytes long.
  const std::string e(30, '\x82');
  using V = std::vector<std::string>;
  // TITLE PUBLISHER ACTOR ACTRESS YEAR TYPE TAPE_ID SPEED RATING START_NO END_NO MINUTES
  // REMARK1 REMARK2 REMARK3
  EXPECT_EQ(stored_records(h.dir.path()),
            (std::vector<V>{
                {"Star Wars", "", "", "", "1977", "Comedy", "007", "EP", "PG-13", "", "", "", "x",
                 "", ""},
                {"  Leading blanks", "", "", "", "1999", "", "", "", "N/R", "", "", "",
                 "He said \"hi\", twice", "", ""},
                {e, "", "", "", "", "Drama", "", "EL", "", "", "", "", e, "", ""},
            }));
  testing::expect_indexes_sound(h.dir.path());
}

// Tells a file that was replaced from one rewritten in place. The new index exists beside the old
// one before it takes its name, so the two cannot share an inode number. A failed stat gives 0.
ino_t inode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Few rows or many, the four indexes are built anew beside the old ones and take
// their place only with the rows: each is a new file, sound and holding every entry.
TEST(Import, IndexesAreBuiltAnewWithTheRows) {
  testing::HeadlessRuntime h;
  std::vector<testing::Record> held;
  for (int n = 1; n <= 300; ++n) held.push_back(testing::numbered(n));
  testing::make_catalogue(h.rt, held);
  // The fixture lets go of the catalogue before the import works on the same files.
  h.rt.work.close();
  const fs::path d1x = h.dir / "MOVIE.D1X";
  std::string many = "TITLE\r\n";
  for (int n = 0; n < 10; ++n) many += "Many " + std::to_string(n) + "\r\n";
  // The second case runs on the catalogue the first one left, so the totals add up: 300 + 2 = 302,
  // then 302 + 10 = 312. The titles are new ones, since a row already held would be left out.
  const struct {
    std::string csv;
    std::size_t held;
  } cases[] = {{"TITLE\r\nAaa\r\nZzz\r\n", 302}, {many, 312}};
  for (const auto& c : cases) {
    // Read again in each round, because the round before has already put a new file there.
    const ino_t before = inode(d1x);
    ASSERT_EQ(run_words(h.rig.platform(), {"--import", "-"}, c.csv).status, 0);
    EXPECT_NE(inode(d1x), before);
    testing::expect_indexes_sound(h.dir.path());
    EXPECT_EQ(stored_records(h.dir.path()).size(), c.held);
  }
}

// Nothing in the folder but the lock file every run takes.
const std::vector<std::string> kOnlyTheLock{std::string(FolderLock::file_name)};

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  // The empty braces are the end iterator. A directory is listed in no set order, so comparing the
  // result with a list of several names would need a sort first.
  std::transform(fs::directory_iterator(folder), {}, std::back_inserter(names),
                 [](const auto& e) { return e.path().filename().string(); });
  return names;
}

TEST(Import, AnImportThatBuildsTheIndexesAnewKeepsTheFilesPrivate) {
  testing::HeadlessRuntime h;
  testing::make_catalogue(h.rt, {testing::numbered(1), testing::numbered(2)});
  h.rt.work.close();
  const fs::path files[] = {h.dir / "MOVIE.DAT", h.dir / "MOVIE.D1X", h.dir / "MOVIE.D2X",
                            h.dir / "MOVIE.D3X", h.dir / "MOVIE.D4X"};
  for (const fs::path& f : files)
    fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write);
  // Taken before the import, to show later that the index is another file. One rewritten in place
  // would keep its mode anyway, and the check of the permissions would prove little.
  const ino_t built = inode(h.dir / "MOVIE.D1X");
  std::string many = "TITLE\r\n";
  for (int n = 0; n < 10; ++n) many += "Many " + std::to_string(n) + "\r\n";
  ASSERT_EQ(run_words(h.rig.platform(), {"--import", "-"}, many).status, 0);
  ASSERT_NE(inode(h.dir / "MOVIE.D1X"), built) << "the indexes were not written anew";
  for (const fs::path& f : files)
    EXPECT_EQ(fs::status(f).permissions(), fs::perms::owner_read | fs::perms::owner_write) << f;
}

TEST(Import, ARunningCopysLockStopsItBeforeAnythingIsRead) {
  testing::HeadlessRuntime h;
  // Held in a named variable so that the lock lasts through both runs below.
  FolderLock running = FolderLock::take(h.dir.path(), "C:MOVIE.DAT");
  // The export is refused in the same words, although it would only read the catalogue.
  for (const char* word : {"--import", "--export"}) {
    const testing::WordsRan r = run_words(h.rig.platform(), {word, "-"}, "TITLE\r\nAlien\r\n");
    EXPECT_EQ(r.status, 1) << word;
    EXPECT_EQ(r.err, "reelix: C:MOVIE.DAT: catalogue in use\n") << word;
  }
  // The folder had no catalogue to begin with, so a run that created one before it looked at the
  // lock would show up here.
  EXPECT_EQ(names_in(h.dir.path()), kOnlyTheLock);
}

TEST(Import, ABadFileTouchesNoFile) {
  testing::HeadlessRuntime h;
  // The good row comes before the bad one, so an import that wrote rows as it read them would
  // leave a table behind.
  const testing::WordsRan r =
      run_words(h.rig.platform(), {"--import", "-"}, kHead + kGood + "Aliens,19x9,SP,R,137,\r\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "reelix: line 3, YEAR: \"19x9\" is not a whole number\n"
            "reelix: nothing imported from standard input\n");
  EXPECT_EQ(names_in(h.dir.path()), kOnlyTheLock);
}

}  // namespace
}  // namespace reelix
