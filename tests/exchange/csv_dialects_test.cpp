// The CSV that people's programs write: the separator found from the header (comma,
// semicolon, tab), values that are not UTF-8 read as Windows-1252, whole numbers as a
// spreadsheet writes them, and columns the catalogue lacks left out and named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/command_words.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::run_words;
using V = std::vector<std::string>;

// TITLE PUBLISHER ACTOR ACTRESS YEAR TYPE TAPE_ID SPEED RATING START_NO END_NO MINUTES
// REMARK1 REMARK2 REMARK3, of an entry with these four set.
V entry(const std::string& title, const std::string& year, const std::string& minutes,
        const std::string& remark = {}) {
  // The row has fifteen values in the order above, with year fifth, minutes twelfth and the remark
  // thirteenth. Comparing whole rows also catches a value that lands in the wrong column.
  return {title, "", "", "", year, "", "", "", "", "", "", minutes, remark, "", ""};
}

// Each case feeds its text to the import as standard input. A semicolon inside quotes stays in its
// value, as do commas when the header is split at semicolons. In the Windows-1252 case 0xE9 is
// stored as 0x82, its place in code page 437, while the dash 0x96 has no place there and becomes
// "-", which the notes report in UTF-8.
TEST(CsvDialects, AreReadAsTheirHeaderAndBytesShow) {
  const struct {
    const char* what;
    std::string csv;
    std::string notes;  // the summary's lines before the count
    std::vector<V> stored;
  } cases[] = {
      {"semicolons, as German and French settings write",
       "TITLE;YEAR;MINUTES;REMARK1\r\n\"Caf\xC3\xA9; au lait\";1999;110;x\r\n",
       "",
       {entry("Caf\x82; au lait", "1999", "110", "x")}},
      {"tabs", "title\tyear\r\nAlien\t1979\r\n", "", {entry("Alien", "1979", "")}},
      {"commas in a value of a semicolon file",
       "TITLE;REMARK1\r\nA, B;c,d\r\n",
       "",
       {entry("A, B", "", "", "c,d")}},
      {"Windows-1252, with a dash the page lacks",
       "TITLE;MINUTES\r\nCaf\xE9 \x96 cr\xE8me;110,0\r\n",
       "reelix: standard input: read as Windows-1252\n"
       "reelix: line 2, TITLE: \"Caf\xC3\xA9 \xE2\x80\x93 cr\xC3\xA8me\" stored as \"Caf\xC3\xA9 - "
       "cr\xC3\xA8me\"\n"
       "reelix: 1 value stored with the nearest letters code page 437 has\n",
       {entry("Caf\x82 - cr\x8Ame", "", "110")}},
      {"a column the catalogue lacks",
       "TITLE,Ausgeliehen an,YEAR\r\nAlien,Anna,1979\r\n",
       "reelix: column \"Ausgeliehen an\" left out\n",
       {entry("Alien", "1979", "")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new runtime for each case keeps rows of an earlier import out of the stored records and
    // the count at one entry.
    testing::HeadlessRuntime h;
    const testing::WordsRan r = run_words(h.rig.platform(), {"--import", "-"}, c.csv);
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole error text is compared, so a case with empty notes also shows that the import said
    // nothing beyond the count.
    EXPECT_EQ(r.err, c.notes + "reelix: 1 entry imported from standard input into C:MOVIE.DAT\n");
    EXPECT_EQ(testing::stored_records(h.dir.path()), c.stored);
  }
}

// Code page 437 has both accented letters, so the import names the encoding it read but reports no
// value as changed.
TEST(CsvDialects, Windows1252TextIsStoredAsItsLetters) {
  testing::HeadlessRuntime h;
  const testing::WordsRan r =
      run_words(h.rig.platform(), {"--import", "-"}, "TITLE;MINUTES\r\nCaf\xE9 cr\xE8me;110,0\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "reelix: standard input: read as Windows-1252\n"
            "reelix: 1 entry imported from standard input into C:MOVIE.DAT\n");
  EXPECT_EQ(testing::stored_records(h.dir.path()),
            std::vector<V>{entry("Caf\x82 cr\x8Ame", "", "110")});
  // 0x81 is no character in Windows-1252 either.
  testing::HeadlessRuntime other;
  const testing::WordsRan bad =
      run_words(other.rig.platform(), {"--import", "-"}, "TITLE\r\nA\x81\r\n");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(
      bad.err,
      "reelix: line 2, TITLE: not UTF-8 text\nreelix: nothing imported from standard input\n");
}

// A fraction of zeros is dropped after a comma or a point, and blanks around the number are
// ignored. "110,5" is refused rather than rounded, and so are a sign, a blank between digits and a
// missing whole part.
TEST(CsvDialects, WholeNumbersAreTakenAsSpreadsheetsWriteThem) {
  const struct {
    std::string given;
    std::string stored;  // empty: refused
  } cases[] = {{"110,0", "110"}, {"110.00", "110"}, {" 110 ", "110"}, {"110", "110"},
               {"110,5", ""},    {"+110", ""},      {"1 10", ""},     {",0", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    testing::HeadlessRuntime h;
    // The quotes keep "110,0" one value, as this header is split at commas.
    const testing::WordsRan r = run_words(h.rig.platform(), {"--import", "-"},
                                          "TITLE,MINUTES\r\nAlien,\"" + c.given + "\"\r\n");
    if (c.stored.empty()) {
      EXPECT_EQ(r.status, 1);
      // The refusal quotes the value just as it was given.
      EXPECT_EQ(r.err,
                "reelix: line 2, MINUTES: \"" + c.given +
                    "\" is not a whole number\nreelix: nothing imported from standard input\n");
    } else {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(testing::stored_records(h.dir.path()),
                std::vector<V>{entry("Alien", "", c.stored)});
    }
  }
}

// A letter code page 437 lacks is stored as its nearest text, and said; a character
// with no stand-in refuses the file.
TEST(CsvDialects, LettersThePageLacksAreStoredAsTheirNearestText) {
  testing::HeadlessRuntime h;
  const testing::WordsRan r =
      run_words(h.rig.platform(), {"--import", "-"},
                "TITLE\r\n\xC3\x8Atre et avoir\r\n"
                "\xE2\x80\x9CNa\xC3\xAFve\xE2\x80\x9D \xE2\x80\x93 Be\xC5\x9Fik\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.err,
      "reelix: line 2, TITLE: \"\xC3\x8Atre et avoir\" stored as \"Etre et avoir\"\n"
      "reelix: line 3, TITLE: \"\xE2\x80\x9CNa\xC3\xAFve\xE2\x80\x9D \xE2\x80\x93 Be\xC5\x9Fik\" "
      "stored as \"\"Na\xC3\xAFve\" - Besik\"\n"
      "reelix: 2 values stored with the nearest letters code page 437 has\n"
      "reelix: 2 entries imported from standard input into C:MOVIE.DAT\n");
  EXPECT_EQ(
      testing::stored_records(h.dir.path()),
      (std::vector<V>{entry("Etre et avoir", "", ""), entry("\"Na\x8Bve\" - Besik", "", "")}));

  // The refused import gets a runtime of its own, apart from the two entries stored above.
  testing::HeadlessRuntime cjk;
  const testing::WordsRan refused =
      run_words(cjk.rig.platform(), {"--import", "-"}, "TITLE\r\n\xE6\x98\xA0\xE7\x94\xBB\r\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "reelix: line 2, TITLE: \"\xE6\x98\xA0\" (U+6620) is not in code page 437\n"
            "reelix: nothing imported from standard input\n");
}

}  // namespace
}  // namespace reelix
