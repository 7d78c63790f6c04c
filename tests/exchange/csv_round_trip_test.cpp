// --export and --import together and with other programs: the CSV of a catalogue as
// written, read by python3-dbfread beside the table, imported into an empty folder and
// exported again, and carried through LibreOffice and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/folder_files.h"
#include "startup/command_words.h"
#include "startup/stored_catalogue.h"
#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"
#include "support/peer_command.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::run_peer;
using testing::run_words;
using testing::shell_quoted;
using testing::write_file;

// In code page 437: 0x82 e-acute, 0x90 E-acute, 0xC4 a box line.
const std::vector<testing::Record> kEntries = {
    {{"TITLE", "Star Wars"},
     {"PUBLISHER", "20th Century Fox"},
     {"ACTOR", "Mark Hamill, Harrison Ford"},
     {"YEAR", "1977"},
     {"TYPE", "Sci-Fi"},
     {"TAPE_ID", "007"},
     {"SPEED", "SP"},
     {"RATING", "PG"},
     {"START_NO", "00120"},
     {"END_NO", "01250"},
     {"MINUTES", "121"},
     {"REMARK1", "He said \"hi\""},
     {"REMARK2", "\xC4\xC4 box \xC4\xC4"}},
    {{"TITLE", "am\x82lie"}, {"TYPE", "Comedy"}, {"RATING", "R"}, {"REMARK1", "  two blanks"}},
    {{"TITLE",
      "Le d\x82"
      "but \x90trange"},
     {"YEAR", "2002"},
     {"TYPE", "Essay"}},
    {{"TITLE", "Zorro"}, {"REMARK1", "deleted"}},
    {{"TITLE", "Alien"}, {"YEAR", "1979"}, {"TYPE", "Horror"}, {"SPEED", "LD"}, {"RATING", "X"}},
    {{"TITLE", "Zorro"}, {"REMARK1", "second copy"}},
};

// The live entries in title order (case aside), each value without its padding, in
// UTF-8. No accented letter decides an order here.
const std::string kExported =
    "TITLE,PUBLISHER,ACTOR,ACTRESS,YEAR,TYPE,TAPE_ID,SPEED,RATING,START_NO,END_NO,MINUTES,"
    "REMARK1,REMARK2,REMARK3\r\n"
    "Alien,,,,1979,Horror,,LD,X,,,,,,\r\n"
    "am\u00e9lie,,,,,Comedy,,,R,,,,\"  two blanks\",,\r\n"
    "Le d\u00e9but \u00c9trange,,,,2002,Essay,,,,,,,,,\r\n"
    "Star Wars,20th Century Fox,\"Mark Hamill, Harrison Ford\",,1977,Sci-Fi,007,SP,PG,00120,"
    "01250,121,\"He said \"\"hi\"\"\",\u2500\u2500 box \u2500\u2500,\r\n"
    "Zorro,,,,,,,,,,,,second copy,,\r\n";

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::make_catalogue(h.rt, kEntries);
    h.rt.work.go_to(4);
    h.rt.work.mark_deleted();  // as another dBASE program would leave it
    h.rt.work.close();
  }
  // The CSV imported into a folder of its own, which is then exported again.
  std::string imported_and_exported(const std::string& csv) {
    testing::HeadlessRuntime fresh;
    const testing::WordsRan in = run_words(fresh.rig.platform(), {"--import", "-"}, csv);
    EXPECT_EQ(in.status, 0) << in.err;
    const testing::WordsRan out = run_words(fresh.rig.platform(), {"--export", "-"});
    EXPECT_EQ(out.status, 0) << out.err;
    return out.out;
  }
  // Prints where the table and the CSV disagree, as python3-dbfread reads the table.
  std::string dbfread_against(const fs::path& csv) {
    return run_peer(
        std::string(REELIX_PEER_PYTHON) + " " +
        shell_quoted(std::string(REELIX_SOURCE_DIR) + "/tests/exchange/csv_against_dbfread.py") +
        " " + shell_quoted((h.dir / "MOVIE.DAT").string()) + " " + shell_quoted(csv.string()));
  }

  testing::HeadlessRuntime h;
};

TEST_F(RoundTrip, TheExportIsEveryLiveEntryInTitleOrderAsDbfreadReadsThem) {
  const fs::path csv = h.dir / "tapes.csv";
  const testing::WordsRan r = run_words(h.rig.platform(), {"--EXPORT=" + csv.string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "reelix: 5 entries exported to " + csv.string() + "\n");
  EXPECT_EQ(read_file(csv), kExported);
  EXPECT_EQ(dbfread_against(csv), "");
}

TEST_F(RoundTrip, ImportedIntoAnEmptyFolderItGivesTheSameEntriesInTheSameOrder) {
  const testing::WordsRan r = run_words(h.rig.platform(), {"--export", "-"});
  ASSERT_EQ(r.out, kExported);
  EXPECT_EQ(r.err, "reelix: 5 entries exported to standard output\n");
  EXPECT_EQ(imported_and_exported(r.out), kExported);
}

// A spreadsheet takes the columns as text, as its import asks, or "007" becomes 7.
TEST_F(RoundTrip, LibreOfficeReadsTheExportAndWritesACsvThatImportsTheSame) {
  testing::TempDir work;
  write_file(work / "tapes.csv", run_words(h.rig.platform(), {"--export", "-"}).out);
  std::string text_columns;
  for (int column = 1; column <= 15; ++column)
    text_columns += (column > 1 ? "/" : "") + std::to_string(column) + "/2";
  const std::string soffice = "HOME=" + shell_quoted(work.path().string()) +
                              " soffice -env:UserInstallation=file://" +
                              (work / "profile").string() + " --headless ";
  // Comma, double quote, UTF-8 (76), from the first line.
  run_peer(soffice + "--infilter=" + shell_quoted("CSV:44,34,76,1," + text_columns) +
           " --convert-to ods --outdir " + shell_quoted(work.path().string()) + " " +
           shell_quoted((work / "tapes.csv").string()));
  ASSERT_TRUE(fs::is_regular_file(work / "tapes.ods"));
  fs::create_directory(work / "back");
  run_peer(soffice + "--convert-to " + shell_quoted("csv:Text - txt - csv (StarCalc):44,34,76,1") +
           " --outdir " + shell_quoted((work / "back").string()) + " " +
           shell_quoted((work / "tapes.ods").string()));
  const std::string back = read_file(work / "back" / "tapes.csv");
  EXPECT_NE(back, kExported) << "LibreOffice writes its own dialect of the same rows";
  EXPECT_EQ(imported_and_exported(back), kExported);
}

// A spreadsheet in German or French settings saves a semicolon CSV, in Windows-1252 or
// in UTF-8, with a byte-order mark or without: each imports with every accent as the
// UTF-8 original does ("\u00catre" with the nearest letter code page 437 has).
TEST_F(RoundTrip, LibreOfficesGermanAndFrenchCsvsImportWithEveryAccent) {
  testing::TempDir work;
  const std::string original =
      "TITLE,ACTOR,YEAR\r\n"
      "\u00catre et avoir,Georges Lopez,2002\r\n"
      "Am\u00e9lie,Audrey Tautou,2001\r\n"
      "Das Boot,J\u00fcrgen Prochnow,1981\r\n"
      "La Cit\u00e9 des enfants perdus,Dominique Pinon,1995\r\n";
  write_file(work / "tapes.csv", original);
  const std::string soffice = "HOME=" + shell_quoted(work.path().string()) +
                              " soffice -env:UserInstallation=file://" +
                              (work / "profile").string() + " --headless ";
  run_peer(soffice + "--infilter=" + shell_quoted("CSV:44,34,76,1,1/2/2/2/3/2") +
           " --convert-to ods --outdir " + shell_quoted(work.path().string()) + " " +
           shell_quoted((work / "tapes.csv").string()));
  ASSERT_TRUE(fs::is_regular_file(work / "tapes.ods"));
  const std::string expected = imported_and_exported(original);
  ASSERT_NE(expected.find("Etre et avoir"), std::string::npos) << expected;
  struct Saved {
    const char* what;
    const char* options;  // separator 59 (;), quote 34, character set 76 (UTF-8) or 1
    const char* bom;      // put before the file, as Excel's "CSV UTF-8" writes it
    const char* amelie;   // the title as the file's bytes spell it
  };
  for (const Saved& saved :
       {Saved{"Windows-1252", "59,34,1", "", "Am\xE9lie"},
        Saved{"UTF-8", "59,34,76", "", "Am\u00e9lie"},
        Saved{"UTF-8 with a byte-order mark", "59,34,76", "\xEF\xBB\xBF", "Am\u00e9lie"}}) {
    SCOPED_TRACE(saved.what);
    const fs::path out = work / "back";
    fs::remove_all(out);
    fs::create_directory(out);
    run_peer(soffice + "--convert-to " +
             shell_quoted(std::string("csv:Text - txt - csv (StarCalc):") + saved.options) +
             " --outdir " + shell_quoted(out.string()) + " " +
             shell_quoted((work / "tapes.ods").string()));
    const std::string csv = saved.bom + read_file(out / "tapes.csv");
    EXPECT_NE(csv.find(';'), std::string::npos) << csv;
    EXPECT_NE(csv.find(saved.amelie), std::string::npos) << csv;
    EXPECT_EQ(imported_and_exported(csv), expected) << csv;
  }
}

// A friend's copy of the export, imported back: what the catalogue holds already (and
// a row the file holds twice) is left out and counted, and an import that adds nothing
// writes nothing.
TEST_F(RoundTrip, AReImportAddsOnlyWhatIsNew) {
  const std::string exported = run_words(h.rig.platform(), {"--export", "-"}).out;
  const auto before = testing::folder_bytes(h.dir.path());
  const testing::WordsRan same = run_words(h.rig.platform(), {"--import", "-"}, exported);
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.err,
            "reelix: 5 rows already in the catalogue\n"
            "reelix: 0 entries imported from standard input into C:MOVIE.DAT\n");
  testing::expect_same_files(before, testing::folder_bytes(h.dir.path()));

  const testing::WordsRan more = run_words(h.rig.platform(), {"--import", "-"},
                                           exported +
                                               "Brazil,,,,1985,,,,,,,,,,\r\n"
                                               "Brazil,,,,1985,,,,,,,,,,\r\n");
  EXPECT_EQ(more.status, 0);
  EXPECT_EQ(more.err,
            "reelix: 6 rows already in the catalogue\n"
            "reelix: 1 entry imported from standard input into C:MOVIE.DAT\n");
  EXPECT_EQ(testing::stored_records(h.dir.path()).size(), kEntries.size() + 1);
}

// --replace: the catalogue becomes the file's rows, each as often as the file holds it,
// and nothing of the old entries (the one marked deleted included) or of the work
// stays behind; the table keeps its mode.
TEST_F(RoundTrip, AReplacingImportLeavesExactlyTheFilesRows) {
  const std::string header = kExported.substr(0, kExported.find("\r\n") + 2);
  const std::string rows = header +
                           "Brazil,,,,1985,,,,,,,,,,\r\n"
                           "Brazil,,,,1985,,,,,,,,,,\r\n"
                           "Le d\u00e9but \u00c9trange,,,,2002,Essay,,,,,,,,,\r\n";
  testing::TempDir work;
  write_file(work / "friend.csv", rows);
  const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(h.dir / "MOVIE.DAT", shared);
  const testing::WordsRan r =
      run_words(h.rig.platform(), {"--import", "--replace", (work / "friend.csv").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "reelix: 3 entries imported from " + (work / "friend.csv").string() +
                       " into C:MOVIE.DAT, in place of every entry it held\n");
  EXPECT_EQ(dbfread_against(work / "friend.csv"), "");
  EXPECT_EQ(testing::stored_records(h.dir.path()).size(), 3U) << "no deleted record is kept";
  testing::expect_indexes_sound(h.dir.path());
  EXPECT_EQ(fs::status(h.dir / "MOVIE.DAT").permissions(), shared)
      << "the new table keeps the mode";
  for (const auto& [name, bytes] : testing::folder_bytes(h.dir.path()))
    EXPECT_EQ(name.find(".new"), std::string::npos) << "a temporary file is left: " << name;
  EXPECT_EQ(run_words(h.rig.platform(), {"--export", "-"}).out,
            header +
                "Brazil,,,,1985,,,,,,,,,,\r\nBrazil,,,,1985,,,,,,,,,,\r\n"
                "Le d\u00e9but \u00c9trange,,,,2002,Essay,,,,,,,,,\r\n");

  // A file of the header alone empties the catalogue, which stays a catalogue.
  EXPECT_EQ(run_words(h.rig.platform(), {"--IMPORT=-", "--replace"}, header).status, 0);
  EXPECT_EQ(run_words(h.rig.platform(), {"--export", "-"}).out, header);
}

TEST_F(RoundTrip, ImportsIntoALinkedCatalogueWriteWhereTheLinksLead) {
  const std::string header = kExported.substr(0, kExported.find("\r\n") + 2);
  testing::TempDir disk;
  for (const char* name : {"MOVIE.DAT", "MOVIE.D1X", "MOVIE.D3X"}) {
    fs::rename(h.dir / name, disk / name);
    fs::create_symlink(disk / name, h.dir / name);
  }
  testing::TempDir work;
  write_file(work / "more.csv", header + "Brazil,,,,1985,,,,,,,,,,\r\n");
  write_file(work / "only.csv", header + "Ran,,,,1985,,,,,,,,,,\r\nZelig,,,,1983,,,,,,,,,,\r\n");
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--import", (work / "more.csv").string()},
        std::vector<std::string>{"--import", "--replace", (work / "only.csv").string()}}) {
    const testing::WordsRan r = run_words(h.rig.platform(), words);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* name : {"MOVIE.DAT", "MOVIE.D1X", "MOVIE.D3X"}) {
      EXPECT_TRUE(fs::is_symlink(h.dir / name)) << words.back() << ": " << name << " is no link";
      EXPECT_EQ(fs::read_symlink(h.dir / name), disk / name);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(disk.path()), {}), 3) << "a temporary is left";
    testing::expect_indexes_sound(h.dir.path());
  }
  EXPECT_EQ(run_words(h.rig.platform(), {"--export", "-"}).out,
            header + "Ran,,,,1985,,,,,,,,,,\r\nZelig,,,,1983,,,,,,,,,,\r\n")
      << "the catalogue the links lead to holds the replacement";
}

}  // namespace
}  // namespace reelix
