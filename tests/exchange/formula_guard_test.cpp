// A value a spreadsheet would run as a formula is exported with one "'" before it and
// imported without it: LibreOffice opens the export with every such title as text, and
// an import of the export gives back the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/csv_format.h"
#include "startup/command_words.h"
#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"
#include "support/peer_command.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;

struct Guarded {
  std::string stored;    // the title in the catalogue
  std::string exported;  // the value as the export writes it
};
const std::vector<Guarded> kTitles = {
    {"=HYPERLINK(\"http://x\",\"click\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"click\"\")\""},
    {"=A2&\"x\"", "\"'=A2&\"\"x\"\"\""},
    {"+1", "'+1"},
    {"-1", "'-1"},
    {"@SUM(1)", "'@SUM(1)"},
    {"'=x", "''=x"},
    {"'Salem's Lot", "'Salem's Lot"},
    {"Alien", "Alien"},
};

TEST(FormulaGuard, ExportsTextAndImportsTheSameBytes) {
  testing::HeadlessRuntime h;
  std::vector<testing::Record> entries(kTitles.size());
  std::transform(kTitles.begin(), kTitles.end(), entries.begin(), [](const Guarded& g) {
    return testing::Record{{"TITLE", g.stored}};
  });
  testing::make_catalogue(h.rt, entries);
  h.rt.work.close();
  const testing::WordsRan out = testing::run_words(h.rig.platform(), {"--export", "-"});
  ASSERT_EQ(out.status, 0) << out.err;
  for (const Guarded& g : kTitles)
    EXPECT_NE(out.out.find("\r\n" + g.exported + ",,,,"), std::string::npos) << g.exported;

  testing::HeadlessRuntime back;
  ASSERT_EQ(testing::run_words(back.rig.platform(), {"--import", "-"}, out.out).status, 0);
  // The titles as stored, in any order.
  const auto titles_in = [](const fs::path& dir) {
    const auto records = testing::stored_records(dir);
    std::vector<std::string> titles(records.size());
    std::transform(records.begin(), records.end(), titles.begin(),
                   [](const std::vector<std::string>& record) { return record[0]; });
    std::sort(titles.begin(), titles.end());
    return titles;
  };
  EXPECT_EQ(titles_in(back.dir.path()), titles_in(h.dir.path()));

  // LibreOffice's default CSV import, as a user opening the file gets it.
  testing::TempDir work;
  testing::write_file(work / "tapes.csv", out.out);
  testing::run_peer("HOME=" + testing::shell_quoted(work.path().string()) +
                    " soffice -env:UserInstallation=file://" + (work / "profile").string() +
                    " --headless --convert-to fods --outdir " +
                    testing::shell_quoted(work.path().string()) + " " +
                    testing::shell_quoted((work / "tapes.csv").string()));
  const std::string sheet = testing::read_file(work / "tapes.fods");
  EXPECT_EQ(sheet.find("table:formula"), std::string::npos) << "a title became a live formula";
  EXPECT_NE(sheet.find("HYPERLINK"), std::string::npos) << "the title is there as text";
}

}  // namespace
}  // namespace reelix
