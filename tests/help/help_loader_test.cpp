/*
 * Writes help tables into temporary directories, loads them with load_help and looks at the
 * outcome in HELPON and HLPARRAY. The loader tries the current directory first and then the
 * directories passed to it. A file that is no help table lets the search go on, but a proper one
 * with too few records ends it with help off. Lines are scrambled in the file and plain, at full
 * field width, in HLPARRAY.
 */
#include "help/help_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/help_file.h"
#include "help/help_scramble.h"
#include "help_fixture.h"
#include "storage/table/table.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;
using testing::TempDir;

// Only passed on when a table is written; no check here depends on the date.
const Date kToday{2026, 12, 20};

std::vector<std::string> numbered(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// Loaded lines keep the trailing blanks of their field, so expected texts need them too.
std::string padded(std::string s) {
  s.resize(kHelpLineWidth, ' ');
  return s;
}

TEST(HelpLoader, TwelveRecordsCountAsNoHelpFileThirteenAreLoaded) {
  for (int n : {0, 12, 13}) {
    HeadlessRuntime h;
    write_help_file(h.dir / "REELIX.HLP", numbered(n), kToday);
    load_help(h.rt, {});
    EXPECT_EQ(h.rt.pub.HELPON, n == 13) << n;
    EXPECT_EQ(h.rt.pub.HLPARRAY.size(), n == 13 ? 13u : 0u) << n;
  }
}

TEST(HelpLoader, RecordsAreStoredScrambledAndLoadedInPhysicalOrderDeletedOnesToo) {
  HeadlessRuntime h;
  const auto lines = testing::help_lines({"@@_VIEW", "@@_TITL"});
  write_help_file(h.dir / "REELIX.HLP", lines, kToday);
  {
    Table t = Table::open(h.dir / "REELIX.HLP");
    ASSERT_EQ(t.field_count(), 1u);
    EXPECT_EQ(t.field(0).name, "HELP_INFO");
    EXPECT_EQ(t.field(0).width, 36u);
    // Record numbers start at 1: ten lines of title, blank and general page come first, so record
    // 11 is the "@@_VIEW" heading.
    const std::string stored = t.read_field(11, 0);
    EXPECT_NE(stored, padded("@@_VIEW"));
    EXPECT_EQ(stored[0], static_cast<char>('@' ^ kHelpKey[0]));
    EXPECT_EQ(stored[6], 'W');  // the 7th byte of "@@_VIEW" is stored as it is
    EXPECT_EQ(stored[10], ' ');
    // Records 3 and 11 are marked deleted, and closed with the table before loading; if the loader
    // skipped them, the later lines would move up and the topics would lose their places.
    t.set_deleted(3, true);
    t.set_deleted(11, true);
    t.close();
  }
  load_help(h.rt, {});
  ASSERT_TRUE(h.rt.pub.HELPON);
  ASSERT_EQ(h.rt.pub.HLPARRAY.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(h.rt.pub.HLPARRAY[i], padded(lines[i])) << "record " << i + 1;
}

TEST(HelpLoader, AFileThatIsNotAHelpTableTurnsHelpOffWithoutAFault) {
  HeadlessRuntime h;
  testing::write_file(h.dir / "REELIX.HLP", std::string(600, 'x'));
  EXPECT_NO_THROW(load_help(h.rt, {}));
  EXPECT_FALSE(h.rt.pub.HELPON);

  // A table of the right size whose field is not HELP_INFO.
  Table::create(h.dir / "REELIX.HLP", {{"TEXT", 'C', 36, 0}}, kToday);
  {
    Table t = Table::open(h.dir / "REELIX.HLP");
    // Twenty records are above the limit of 13, so only the field name can be what turns help off.
    for (int i = 0; i < 20; ++i) t.append_blank();
    t.close();
  }
  load_help(h.rt, {});
  EXPECT_FALSE(h.rt.pub.HELPON);
  EXPECT_TRUE(h.rt.pub.HLPARRAY.empty());
}

// The missing "nowhere" directory is passed over. The second load replaces the array of the first,
// which shows in element 0.
TEST(HelpLoader, WithoutAFileHereTheInstalledOneIsUsedAndOneHereComesFirst) {
  HeadlessRuntime h;
  TempDir installed;
  write_help_file(installed / "REELIX.HLP", numbered(13), kToday);
  load_help(h.rt, {h.dir / "nowhere", installed.path()});
  ASSERT_TRUE(h.rt.pub.HELPON);
  EXPECT_EQ(h.rt.pub.HLPARRAY[0], padded("line 1"));

  write_help_file(h.dir / "REELIX.HLP", testing::help_lines({"@@_VIEW"}), kToday);
  load_help(h.rt, {installed.path()});
  ASSERT_TRUE(h.rt.pub.HELPON);
  EXPECT_EQ(h.rt.pub.HLPARRAY[0], padded("Reelix help"));

  // A file here that is too short turns help off: the installed one does not stand in.
  write_help_file(h.dir / "REELIX.HLP", numbered(12), kToday);
  load_help(h.rt, {installed.path()});
  EXPECT_FALSE(h.rt.pub.HELPON);
}

// Unlike a table that is too short, a file that cannot be read as a table does not stop the
// search.
TEST(HelpLoader, ADamagedFileHereGivesWayToTheInstalledOne) {
  HeadlessRuntime h;
  TempDir installed;
  write_help_file(installed / "REELIX.HLP", numbered(13), kToday);
  testing::write_file(h.dir / "REELIX.HLP", std::string(600, 'x'));
  load_help(h.rt, {installed.path()});
  ASSERT_TRUE(h.rt.pub.HELPON);
  EXPECT_EQ(h.rt.pub.HLPARRAY[0], padded("line 1"));
}

// The catalogue drive holds a loadable file throughout, yet the first load finds none. Help comes
// on only when the current directory changes to SUB, though DRIVE is still D:.
TEST(HelpLoader, TheFileIsReadFromTheCurrentDirectoryNotFromTheCatalogueDrive) {
  HeadlessRuntime h;
  TempDir catalogue;
  write_help_file(catalogue / "REELIX.HLP", numbered(13), kToday);
  h.rig.platform().drives.map('D', catalogue.path());
  h.rt.pub.DRIVE = "D:";
  std::filesystem::create_directory(h.dir / "SUB");
  write_help_file(h.dir / "SUB" / "REELIX.HLP", numbered(13), kToday);
  load_help(h.rt, {});
  EXPECT_FALSE(h.rt.pub.HELPON);
  ASSERT_TRUE(h.rig.platform().drives.change_dir("SUB"));
  load_help(h.rt, {});
  EXPECT_TRUE(h.rt.pub.HELPON);
}

TEST(HelpLoader, InstalledPlacesAreBesideTheProgramAndInItsShareFolder) {
  EXPECT_EQ(installed_help_dirs("/opt/reelix/bin/reelix"),
            (std::vector<std::filesystem::path>{"/opt/reelix/bin", "/opt/reelix/share/reelix"}));
}

TEST(HelpLoader, TheWriterCutsAndPadsLinesToTheFieldsWidth) {
  HeadlessRuntime h;
  auto lines = numbered(13);
  lines[0] = std::string(40, 'L');
  write_help_file(h.dir / "REELIX.HLP", lines, kToday);
  load_help(h.rt, {});
  ASSERT_TRUE(h.rt.pub.HELPON);
  EXPECT_EQ(h.rt.pub.HLPARRAY[0], std::string(36, 'L'));
  EXPECT_EQ(h.rt.pub.HLPARRAY[12], padded("line 13"));
}

}  // namespace
}  // namespace reelix
