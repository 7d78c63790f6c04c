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
  return {title, "", "", "", year, "", "", "", "", "", "", minutes, remark, "", ""};
}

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
      {"Windows-1252",
       "TITLE;MINUTES\r\nCaf\xE9 \x96 cr\xE8me;110,0\r\n",
       "reelix: standard input: read as Windows-1252\n",
       {}},
      {"a column the catalogue lacks",
       "TITLE,Ausgeliehen an,YEAR\r\nAlien,Anna,1979\r\n",
       "reelix: column \"Ausgeliehen an\" left out\n",
       {entry("Alien", "1979", "")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::HeadlessRuntime h;
    const testing::WordsRan r = run_words(h.rig.platform(), {"--import", "-"}, c.csv);
    if (c.stored.empty()) {
      // The en dash has no place in code page 437: the value is read, then refused.
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                "reelix: line 2, TITLE: \"\xE2\x80\x93\" (U+2013) is not in code page 437 (read as "
                "Windows-1252)\n"
                "reelix: nothing imported from standard input\n");
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.notes + "reelix: 1 entry imported from standard input into C:MOVIE.DAT\n");
    EXPECT_EQ(testing::stored_records(h.dir.path()), c.stored);
  }
}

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

TEST(CsvDialects, WholeNumbersAreTakenAsSpreadsheetsWriteThem) {
  const struct {
    std::string given;
    std::string stored;  // empty: refused
  } cases[] = {{"110,0", "110"}, {"110.00", "110"}, {" 110 ", "110"}, {"110", "110"},
               {"110,5", ""},    {"+110", ""},      {"1 10", ""},     {",0", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    testing::HeadlessRuntime h;
    const testing::WordsRan r = run_words(h.rig.platform(), {"--import", "-"},
                                          "TITLE,MINUTES\r\nAlien,\"" + c.given + "\"\r\n");
    if (c.stored.empty()) {
      EXPECT_EQ(r.status, 1);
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

}  // namespace
}  // namespace reelix
