// The whole program, headless: a first run on an empty folder to the main menu, a
// re-index, help and back, and quit; the screen checked where the user would look.
#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>

#include "platform/key_codes.h"
#include "startup/reelix.h"
#include "storage/file/file.h"
#include "support/headless_runtime.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;

bool bar_on(const VideoBuffer& v, int row) {
  return v.at(row, 30).attr == 0x0F;
}

TEST(WholeProgram, FirstRunReindexHelpAndQuit) {
  testing::TempDir dir;
  HeadlessRig rig(dir.path());
  const VideoBuffer& v = rig.video();
  ScriptedConsole& keys = rig.console();
  int checks = 0;

  // The menu opens with the rising sweep the first time, the falling one after that.
  auto last_sweep_rises = [&rig] {
    const auto& tones = rig.speaker().tones();
    return tones.size() >= 8 && tones[tones.size() - 8].hz == 500 && tones.back().hz == 11000;
  };
  auto last_sweep_falls = [&rig] {
    const auto& tones = rig.speaker().tones();
    return tones.size() >= 8 && tones[tones.size() - 8].hz == 11000 && tones.back().hz == 500;
  };
  keys.at(8000).then([&] {
    ++checks;
    EXPECT_TRUE(last_sweep_rises());
    EXPECT_NE(v.text(4).find("Main Menu"), std::string::npos);
    EXPECT_EQ(v.text(6, 29, 50), "    View an entry     ");
    EXPECT_TRUE(bar_on(v, 6));
    EXPECT_EQ(v.text(21, 6, 20), "Tot. entries: 0");
    EXPECT_TRUE(fs::exists(dir / "MOVIE.DAT"));
  });
  keys.key('r').key(key::enter).then([&] {
    ++checks;
    EXPECT_TRUE(bar_on(v, 13)) << "the menu reopens on the re-index choice";
    EXPECT_FALSE(bar_on(v, 6));
    EXPECT_TRUE(last_sweep_falls());
  });
  keys.key(key::f1).then([&] {
    ++checks;
    EXPECT_EQ(v.text(2, 4, 35), "[  Reelix On-Line Help System  ]");
  });
  keys.key(key::esc).then([&] {
    ++checks;
    EXPECT_EQ(v.text(2, 4, 35).find("Help"), std::string::npos) << "help closed";
    EXPECT_TRUE(bar_on(v, 13));
  });
  keys.key(key::esc).then([&] {
    ++checks;
    EXPECT_TRUE(bar_on(v, 14)) << "Esc moves the bar to Quit to DOS";
  });
  keys.key(key::enter);

  EXPECT_EQ(run_reelix(rig.platform(), {}), 0);
  EXPECT_EQ(checks, 5);
  EXPECT_FALSE(rig.display().full_screen());
  EXPECT_EQ(fs::file_size(dir / "REELIX.SYS"), 87u);
  EXPECT_EQ(fs::file_size(dir / "MOVIE.DAT"), 515u);
  for (const char* name : {"MOVIE.D1X", "MOVIE.D2X", "MOVIE.D3X", "MOVIE.D4X"})
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_FALSE(fs::exists(dir / "TEMPDAT.$$$"));
}

// Each notice of work that may take long reaches the terminal before that work starts:
// the files it makes are not there yet when the screen showing it is sent.
TEST(WholeProgram, NoticesOfLongWorkAreSentBeforeTheWork) {
  testing::TempDir dir;
  HeadlessRig rig(dir.path());
  bool data_notice = false;
  bool index_notice = false;
  bool reindex_window = false;
  rig.display().on_present([&](const VideoBuffer& v, bool forced) {
    if (!forced) return;
    if (v.text(1, 30, 49) == " Creating Data file ") {
      data_notice = true;
      EXPECT_FALSE(fs::exists(dir / "MOVIE.DAT"));
    }
    if (v.text(1, 30, 49) == "Creating Index files") {
      index_notice = true;
      EXPECT_FALSE(fs::exists(dir / "MOVIE.D1X"));
    }
    if (v.text(9, 29, 50) == " Re-Indexing database ") {
      reindex_window = true;
      EXPECT_FALSE(fs::exists(dir / "MOVIE.D4X"));
    }
  });
  rig.console().at(8000).then([&] { fs::remove(dir / "MOVIE.D4X"); });
  rig.console().key('r').key(key::enter).then([&] { EXPECT_TRUE(fs::exists(dir / "MOVIE.D4X")); });
  rig.console().key(key::esc).key(key::enter);
  EXPECT_EQ(run_reelix(rig.platform(), {}), 0);
  EXPECT_TRUE(data_notice);
  EXPECT_TRUE(index_notice);
  EXPECT_TRUE(reindex_window);
}

TEST(WholeProgram, AMovieDatThatCannotBeOpenedEndsInTheOpenErrorBox) {
  testing::TempDir dir;
  fs::create_directory(dir / "MOVIE.DAT");
  HeadlessRig rig(dir.path());
  rig.console().at(8000).key(key::enter);
  EXPECT_NE(run_reelix(rig.platform(), {}), 0);
  ASSERT_TRUE(rig.display().kept_screen().has_value()) << "the box stays on the terminal";
  const VideoBuffer& v = rig.video();
  EXPECT_NE(v.text(8).find("*** SYSTEM ERROR ***"), std::string::npos);
  EXPECT_NE(v.text(10).find("File Open Error"), std::string::npos);
  EXPECT_NE(v.text(9).find("[..PUBLIC_M..]"), std::string::npos);
  EXPECT_NE(v.text(13).find("Error USE in File C:MOVIE.DAT"), std::string::npos);
  EXPECT_NE(v.text(14).find("System Aborted ..."), std::string::npos);
}

// A fault inside the procedures that make the catalogue files names the procedure it
// arose in, not PUBLIC_M that called it. On a first start the table's creation is the
// first rename over a file, the title index the second.
TEST(WholeProgram, AFaultWhileMakingTheFilesNamesTheProcedureItAroseIn) {
  struct Case {
    std::uint64_t rename;
    const char* name;
    const char* file;  // the file the box names, as the user knows it
  };
  const Case cases[] = {{1, "[..CREATEDBF..]", "Error in File C:MOVIE.DAT"},
                        {2, "[..INDX..]", "Error in File C:MOVIE.D1X"}};
  for (const auto& [rename, name, file] : cases) {
    testing::TempDir dir;
    HeadlessRig rig(dir.path());
    rig.console().at(8000).key(key::enter);
    FaultPlan plan;
    plan.fail_rename_at = rename;
    int status = run_reelix(rig.platform(), {}, &plan);
    EXPECT_NE(status, 0);
    EXPECT_NE(rig.video().text(8).find("*** SYSTEM ERROR ***"), std::string::npos) << name;
    EXPECT_NE(rig.video().text(9).find(name), std::string::npos) << rig.video().text(9);
    // The cause in a few words that fit, and the file by its DOS name.
    EXPECT_NE(rig.video().text(11).find("disk full"), std::string::npos) << rig.video().text(11);
    EXPECT_NE(rig.video().text(13).find(file), std::string::npos) << rig.video().text(13);
  }
}

// Root writes anywhere, so for root the folder is made read-only for a user who owns
// the files but not the folder; the run happens in a child that becomes that user.
void become_a_user_who_cannot_write(const fs::path& folder) {
  constexpr uid_t kNobody = 65534;
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  if (::geteuid() != 0) return;
  for (const auto& entry : fs::directory_iterator(folder))
    if (::chown(entry.path().c_str(), kNobody, kNobody) != 0) std::_Exit(3);
  if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
    std::_Exit(3);
}

// A missing index cannot be rebuilt in a folder the user may not write: the box says
// why in the user's words and names the index, never the temporary file.
TEST(WholeProgram, AnIndexThatCannotBeRebuiltInAReadOnlyFolderIsNamedInTheBox) {
  testing::TempDir dir;
  {
    HeadlessRig rig(dir.path());
    rig.console().at(8000).key(key::esc).key(key::enter);
    ASSERT_EQ(run_reelix(rig.platform(), {}), 0);
  }
  ASSERT_TRUE(fs::remove(dir / "MOVIE.D1X"));
  EXPECT_EXIT(
      {
        become_a_user_who_cannot_write(dir.path());
        HeadlessRig rig(dir.path());
        rig.console().at(8000).key(key::enter);
        const int status = run_reelix(rig.platform(), {});
        const std::string cause = rig.video().text(11);
        const std::string file = rig.video().text(13);
        // What the child saw, for a failure's log; its exit code is the verdict.
        (void)std::fprintf(stderr, "status %d\n[%s]\n[%s]\n", status, cause.c_str(), file.c_str());
        const bool told = status != 0 && cause.find("read-only folder") != std::string::npos &&
                          file.find("Error in File C:MOVIE.D1X ") != std::string::npos;
        std::_Exit(told ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  fs::permissions(dir.path(), fs::perms::owner_all);
}

}  // namespace
}  // namespace reelix
