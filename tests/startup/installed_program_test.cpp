// The program as its package installs it: REELIX_INSTALLED_PROGRAM names the reelix of
// an unpacked package (.ci/package sets it); the test is skipped when it is unset. Run
// from an empty folder on a real terminal, it creates the catalogue there and finds
// its help in the share folder of the tree it was unpacked into.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/pty_terminal.h"
#include "support/started_program.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;
using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;

TEST(InstalledProgram, StartsInAnEmptyFolderAndShowsHelpFromTheInstalledFile) {
  const char* installed = std::getenv("REELIX_INSTALLED_PROGRAM");
  if (installed == nullptr) GTEST_SKIP() << "REELIX_INSTALLED_PROGRAM is not set";
  const fs::path program = fs::absolute(installed);
  // Only the share folder can supply the help: none beside the program, none here.
  ASSERT_TRUE(fs::is_regular_file(program.parent_path() / "../share/reelix/REELIX.HLP"));
  ASSERT_FALSE(fs::exists(program.parent_path() / "REELIX.HLP"));

  testing::TempDir dir;
  PtyOptions o;
  o.working_dir = dir.path();
  o.env["REELIX_SOUND"] = "off";
  PtyTerminal t(program, o);
  ASSERT_TRUE(t.wait_for_text("Quit to DOS", 30s)) << t.screen_text();
  testing::expect_catalogue_in(dir.path());
  EXPECT_FALSE(fs::exists(dir / "REELIX.HLP"));
  EXPECT_NE(t.row_text(19).find("Database: C:MOVIE.DAT"), std::string::npos) << t.screen_text();

  // The bar starts on "View an entry": its page of the help file.
  t.press(VTERM_KEY_FUNCTION(1));
  ASSERT_TRUE(t.wait_for_text("View shows one entry on the form.", 5s)) << t.screen_text();
  EXPECT_TRUE(t.contains("Reelix On-Line Help System"));
  EXPECT_FALSE(t.contains("Not Found"));

  t.press(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.wait_until([&] { return !t.contains("On-Line Help"); }, 5s));
  testing::quit_from_the_menu(t);
}

}  // namespace
}  // namespace reelix
