// --export FILE writes FILE whole or leaves it as it was: a fault part-way keeps the
// old FILE; the catalogue's own file names are refused, there or not; and the export
// writes nothing to the catalogue's files, with indexes current or stale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "exchange/folder_files.h"
#include "startup/command_words.h"
#include "storage/file/file.h"
#include "storage/table/table.h"
#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;
using testing::run_words;

// Entries are handed over from n down to 1, the reverse of the order the last test expects in the
// export, so output that merely followed this order would fail there. The work area is closed
// before a test reads the folder's bytes or runs a command on it.
void make_held(testing::HeadlessRuntime& h, int n, const std::string& remark = {}) {
  std::vector<testing::Record> entries;
  for (int i = n; i >= 1; --i) {
    entries.push_back(testing::numbered(i));
    if (!remark.empty()) entries.back()["REMARK1"] = remark;
  }
  testing::make_catalogue(h.rt, entries);
  h.rt.work.close();
}

TEST(ExportWhole, AFaultPartWayLeavesTheOldFileAsItWas) {
  testing::HeadlessRuntime h;
  // 13000 remarks of 60 characters make 780,000 bytes; the other columns need to add only about 21
  // bytes a row to pass the 1,048,576 asserted below.
  make_held(h, 13000, std::string(60, 'r'));
  const fs::path csv = h.dir / "tapes.csv";
  testing::write_file(csv, "the old export\r\n");
  const std::string full = run_words(h.rig.platform(), {"--export", "-"}).out;
  // With a single write, fail_write_at = 2 would never fire and that case would end with status 0.
  ASSERT_GT(full.size(), std::size_t{1} << 20) << "the rows go out in more than one write";
  // Calls are counted from 1, so the second case lets one write through. 300000 bytes run out well
  // inside the text, while the flush and rename cases fail at steps other than writing.
  const struct {
    const char* what;
    void (*arm)(FaultPlan&);
  } faults[] = {
      {"disk full", [](FaultPlan& p) { p.space_left = 300000; }},
      {"second write fails", [](FaultPlan& p) { p.fail_write_at = 2; }},
      {"flush fails", [](FaultPlan& p) { p.fail_flush_at = 1; }},
      {"rename fails", [](FaultPlan& p) { p.fail_rename_at = 1; }},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    // A new plan for each case keeps one fault armed at a time and starts its call counts afresh.
    FaultPlan plan;
    f.arm(plan);
    const testing::WordsRan r = run_words(h.rig.platform(), {"--export", csv.string()}, {}, &plan);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "reelix: tapes.csv: disk full\n");
    EXPECT_EQ(testing::read_file(csv), "the old export\r\n");
  }
  // The same command without a fault must now replace the old text, which shows that the four
  // failures left nothing in its way.
  EXPECT_EQ(run_words(h.rig.platform(), {"--export", csv.string()}).status, 0);
  EXPECT_EQ(testing::read_file(csv), full);
  for (const auto& entry : fs::directory_iterator(h.dir.path()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("tapes.csv.")) << entry.path();
}

TEST(ExportWhole, TheCatalogueFilesNamesAreRefusedThereOrNot) {
  testing::HeadlessRuntime h;
  make_held(h, 2);
  fs::create_directory(h.dir / "elsewhere");
  const auto before = testing::folder_bytes(h.dir.path());
  // The lower-case names must be refused too, and elsewhere/MOVIE.DAT is refused although that
  // folder is empty: the file name decides, not the folder or whether the file exists.
  for (const std::string name :
       {"MOVIE.DAT", "movie.d3x", "MOVIE.D4X", "REELIX.SYS", "reelix.hlp", "elsewhere/MOVIE.DAT"}) {
    SCOPED_TRACE(name);
    const fs::path file = h.dir / name;
    const testing::WordsRan r = run_words(h.rig.platform(), {"--export", file.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "reelix: " + file.string() +
                         ": a file of the catalogue itself; export to another name\n");
  }
  testing::expect_same_files(before, testing::folder_bytes(h.dir.path()));
  // folder_bytes does not look inside subfolders, so this one is checked by itself.
  EXPECT_TRUE(fs::is_empty(h.dir / "elsewhere"));
}

// What the export wrote to files other than its own FILE.
std::vector<std::string> catalogue_writes(const std::vector<std::string>& journal) {
  std::vector<std::string> out;
  std::copy_if(journal.begin(), journal.end(), std::back_inserter(out),
               [](const std::string& j) { return j.find("tapes.csv") == std::string::npos; });
  return out;
}

TEST(ExportWhole, ReadsTheCatalogueWithoutWritingItIndexesCurrentOrStale) {
  testing::HeadlessRuntime h;
  make_held(h, 5);
  const fs::path csv = h.dir / "tapes.csv";
  const std::string header =
      "TITLE,PUBLISHER,ACTOR,ACTRESS,YEAR,TYPE,TAPE_ID,SPEED,RATING,START_NO,END_NO,MINUTES,"
      "REMARK1,REMARK2,REMARK3\r\n";
  // Gives 15 values to match the header: for i = 1, "Title 0001,,,,1901,Drama,1" and eight empty
  // ones. The "Title 000" prefix used below fits one-digit numbers only.
  const auto row = [](const std::string& title, const std::string& year, const std::string& tape) {
    return title + ",,,," + year + ",Drama," + tape + ",,,,,,,,\r\n";
  };
  std::string in_order = header;
  for (int i = 1; i <= 5; ++i)
    in_order += row("Title 000" + std::to_string(i), std::to_string(1900 + i), std::to_string(i));
  {
    SCOPED_TRACE("indexes current");
    const auto before = testing::folder_bytes(h.dir.path());
    std::vector<std::string> journal;
    FaultPlan plan;
    plan.journal = &journal;
    ASSERT_EQ(run_words(h.rig.platform(), {"--export", csv.string()}, {}, &plan).status, 0);
    EXPECT_EQ(testing::read_file(csv), in_order);
    EXPECT_EQ(catalogue_writes(journal), std::vector<std::string>{});
    // The export's own file has to go first, or the comparison would report it as a new name.
    fs::remove(csv);
    testing::expect_same_files(before, testing::folder_bytes(h.dir.path()));
  }
  {
    SCOPED_TRACE("indexes stale: another program added an entry");
    Table other = Table::open(h.dir / "MOVIE.DAT");
    const std::uint32_t r = other.append_blank();
    // The record is appended last but its title sorts first, so neither record order nor the old
    // indexes would put it where the expected text has it.
    other.write_field(r, 0, "Title 0000");
    other.close();
    // Taken after the append, so stale index files must stay stale on disk: the export may not
    // bring them up to date.
    const auto before = testing::folder_bytes(h.dir.path());
    std::vector<std::string> journal;
    FaultPlan plan;
    plan.journal = &journal;
    ASSERT_EQ(run_words(h.rig.platform(), {"--export", csv.string()}, {}, &plan).status, 0);
    EXPECT_EQ(testing::read_file(csv),
              header + "Title 0000,,,,,,,,,,,,,,\r\n" + in_order.substr(header.size()));
    EXPECT_EQ(catalogue_writes(journal), std::vector<std::string>{});
    fs::remove(csv);
    testing::expect_same_files(before, testing::folder_bytes(h.dir.path()));
  }
}

}  // namespace
}  // namespace reelix
