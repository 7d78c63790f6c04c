// What --import and --export say on standard error cannot harm the terminal: control
// characters and stray bytes from a header, a file name or a crafted table come out as
// U+XXXX, long values are cut, counts agree with their nouns; and the messages of a
// header-only file and of a folder without a catalogue say what happened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/message_text.h"
#include "startup/command_words.h"
#include "startup/stored_catalogue.h"
#include "storage/dbf_fixture.h"
#include "storage/table/table.h"
#include "support/headless_runtime.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;
using testing::run_words;

TEST(Messages, AreMadeSafeForTheTerminal) {
  // The C1 control is one character in two bytes and becomes a single U+009B, while a byte that is
  // not valid UTF-8 becomes U+FFFD, one for each. Accented and Chinese text passes unchanged. The
  // C1 literal is split after \x9B because the digits of "31m" would otherwise be read as part of
  // the hex escape.
  const struct {
    std::string text, shown;
  } cases[] = {
      {"unknown column \"\x1B]0;pwned\x07\x1B[31mRED\"",
       "unknown column \"U+001B]0;pwnedU+0007U+001B[31mRED\""},
      {"C1 \xC2\x9B"
       "31m and DEL \x7F",
       "C1 U+009B31m and DEL U+007F"},
      {"stray \xFF\xC3 bytes", "stray U+FFFDU+FFFD bytes"},
      {"\xC3\x8Atre et avoir, \xE2\x80\x93 \xE6\x98\xA0\xE7\x94\xBB",
       "\xC3\x8Atre et avoir, \xE2\x80\x93 \xE6\x98\xA0\xE7\x94\xBB"},
  };
  for (const auto& c : cases) EXPECT_EQ(terminal_safe(c.text), c.shown) << c.text;
  EXPECT_EQ(quoted_value(std::string(50, 'x')), "\"" + std::string(40, 'x') + "\xE2\x80\xA6\"");
  // Exactly 40 characters is the longest value shown whole, without the ellipsis that the 50 above
  // receive.
  EXPECT_EQ(quoted_value(std::string(40, 'x')), "\"" + std::string(40, 'x') + "\"");
  std::string accents;
  // 45 letters of two bytes each: the cut keeps 40 characters, which are 80 bytes. A cut at 40
  // bytes would keep only 20 letters.
  for (int i = 0; i < 45; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(quoted_value(accents), "\"" + accents.substr(0, 80) + "\xE2\x80\xA6\"")
      << "cut by characters";
}

// Every line the runs write: "reelix: " and text with no control character.
void expect_safe_lines(const std::string& err) {
  for (const std::string& line : testing::split(err, '\n')) {
    // The text after the last newline is empty and carries no prefix to check.
    if (line.empty()) continue;
    EXPECT_TRUE(line.starts_with("reelix: ")) << line;
    // The cast matters where char is signed: a byte of the ellipsis such as 0xE2 would be negative
    // there and count as below 0x20.
    for (const char c : line)
      EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << line;
  }
}

TEST(Messages, OfTheRunsAreSafeWhateverTheyQuote) {
  testing::HeadlessRuntime h;
  const struct {
    const char* what;
    std::vector<std::string> words;
    std::string input;
    std::string err;
  } cases[] = {
      {"a file name holding one",
       {"--import", "no\x1B[2Jsuch.csv"},
       "",
       "reelix: noU+001B[2Jsuch.csv: No such file or directory\n"},
      {"a long value",
       {"--import", "-"},
       "TITLE,YEAR\r\nAlien," + std::string(50000, '7') + "\r\n",
       "reelix: line 2, YEAR: \"" + std::string(40, '7') +
           "\xE2\x80\xA6\" is longer than 4 characters\n"
           "reelix: nothing imported from standard input\n"},
      {"one value under two columns",
       {"--import", "-"},
       "TITLE,YEAR\r\nAlien\r\n",
       "reelix: line 2: 1 value, where the header names 2 columns\n"
       "reelix: nothing imported from standard input\n"},
      {"two values under one column",
       {"--import", "-"},
       "TITLE\r\nAlien,1979\r\n",
       "reelix: line 2: 2 values, where the header names 1 column\n"
       "reelix: nothing imported from standard input\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::WordsRan r = run_words(h.rig.platform(), c.words, c.input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    expect_safe_lines(r.err);
  }
}

TEST(Messages, AHeaderNameHoldingEscapeSequencesIsShownSafely) {
  testing::HeadlessRuntime h;
  // An unknown column is no error: its value "b" is dropped, the entry is still imported with
  // status 0, and the warning is where the header's raw bytes could reach the terminal.
  const testing::WordsRan r = run_words(h.rig.platform(), {"--import", "-"},
                                        "TITLE,\x1B]0;pwned\x07\x1B[31mRED\r\nA,b\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "reelix: column \"U+001B]0;pwnedU+0007U+001B[31mRED\" left out\n"
            "reelix: 1 entry imported from standard input into C:MOVIE.DAT\n");
  expect_safe_lines(r.err);
}

TEST(Messages, AFieldNameFromACraftedTableIsShownSafely) {
  testing::HeadlessRuntime h;
  testing::DbfBytes b;
  // The memo type M makes the export refuse the table, and the refusal quotes the field name,
  // which carries the escape byte after its X.
  b.fields = {{"TITLE", 'C', 10}, {"X\x1B[31m", 'M', 10}};
  testing::write_file(h.dir / "MOVIE.DAT", b.build());
  const testing::WordsRan r = run_words(h.rig.platform(), {"--export", "-"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "reelix: MOVIE.DAT: table not supported: memo field XU+001B[31m\n");
}

TEST(Messages, AHeaderOnlyFileMakesTheEmptyCatalogue) {
  testing::HeadlessRuntime h;
  const testing::WordsRan r = run_words(h.rig.platform(), {"--import", "-"}, "TITLE,YEAR\r\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "reelix: 0 entries imported from standard input into C:MOVIE.DAT\n");
  // No rows is a success, and the table must exist afterwards: it is read back here with zero
  // records, and its indexes are checked next.
  EXPECT_EQ(testing::stored_records(h.dir.path()).size(), 0u);
  testing::expect_indexes_sound(h.dir.path());
}

TEST(Messages, NoCatalogueNamesTheFolderAndTheMenusCatalogue) {
  testing::HeadlessRuntime h;
  testing::TempDir data;
  fs::create_directory(data / "reelix");
  const char* had = std::getenv("XDG_DATA_HOME");
  // The value is copied before setenv, which may invalidate the text that getenv pointed to.
  // Afterwards the pointer is only compared with null.
  const std::string kept = had != nullptr ? had : "";
  ::setenv("XDG_DATA_HOME", data.path().c_str(), 1);
  const testing::WordsRan none = run_words(h.rig.platform(), {"--export", "-"});
  // An empty file is enough to bring the second line of the message, so this hint depends on the
  // file being there and not on its contents. The run before it, with the folder present but
  // empty, must not give the hint.
  testing::write_file(data / "reelix" / "MOVIE.DAT", "");
  const testing::WordsRan elsewhere = run_words(h.rig.platform(), {"--export", "-"});
  // Restored ahead of the checks, for the tests that run later in this process. A variable that
  // was not set is removed again, since an empty value is not the same as none.
  if (had != nullptr)
    ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  const std::string first =
      "reelix: C:MOVIE.DAT: no catalogue in " + h.dir.path().string() + ", so nothing to export\n";
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, first);
  EXPECT_EQ(elsewhere.status, 1);
  EXPECT_EQ(elsewhere.err, first + "reelix: the catalogue the menu entry opens is in " +
                               (data / "reelix").string() + ": run reelix --export there\n");
}

}  // namespace
}  // namespace reelix
