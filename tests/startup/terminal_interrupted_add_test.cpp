// The built program on a pty, cut off while the form of an add is open: by a hang-up,
// SIGTERM, its terminal closing or SIGKILL. However it ends, the add leaves no entry:
// the ways out that run code take its record out of the table, and a kill leaves it
// marked deleted, which the next start does not count or show.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/key_codes.h"
#include "startup/reelix.h"
#include "storage/catalogue_fixture.h"
#include "storage/table/table.h"
#include "storage/work/work_area.h"
#include "stored_catalogue.h"
#include "support/headless_runtime.h"
#include "support/pty_terminal.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using testing::PtyOptions;
using testing::PtyTerminal;
using namespace std::chrono_literals;

constexpr const char* kProgram = REELIX_BINARY_DIR "/reelix";

struct CutOff {
  const char* name;
  int sig;  // 0: the terminal is closed, with SIGHUP blocked so that only the closing tells
};

void PrintTo(const CutOff& c, std::ostream* os) {
  *os << c.name;
}

PtyTerminal run_program(const std::filesystem::path& dir, std::vector<int> blocked = {}) {
  PtyOptions o;
  o.working_dir = dir;
  o.env["REELIX_SOUND"] = "off";
  o.blocked_signals = std::move(blocked);
  return PtyTerminal(kProgram, o);
}

class TerminalInterruptedAdd : public ::testing::TestWithParam<CutOff> {};

TEST_P(TerminalInterruptedAdd, LeavesNoEntry) {
  const CutOff& cut = GetParam();
  testing::TempDir dir;
  {
    WorkArea wa;
    WorkArea::create_table(dir / "MOVIE.DAT", testing::catalogue_fields(), Date{2026, 1, 1});
    testing::open_catalogue(wa, dir.path());
    wa.append_blank();
    wa.store_field("TITLE", "Alien");
    wa.close();
  }
  {
    PtyTerminal t =
        run_program(dir.path(), cut.sig == 0 ? std::vector<int>{SIGHUP} : std::vector<int>{});
    ASSERT_TRUE(t.wait_for_text("Quit to DOS", 30s)) << t.screen_text();
    EXPECT_TRUE(t.contains("Tot. entries: 1")) << t.screen_text();
    t.send("a\r");
    ASSERT_TRUE(t.wait_for_text("Video Cassette Information", 20s)) << t.screen_text();
    t.send("Half typed\r");  // the title, and on to the next field: nothing confirmed
    ASSERT_TRUE(t.wait_stable(300ms));
    if (cut.sig == 0)
      t.hang_up();
    else
      t.kill(cut.sig);
    ASSERT_TRUE(t.wait_exit(20s).has_value()) << "still running";
  }
  {
    Table table = Table::open(dir / "MOVIE.DAT");
    if (cut.sig == SIGKILL) {
      ASSERT_EQ(table.record_count(), 2u) << "the new record stays in the file";
      EXPECT_TRUE(table.deleted(2)) << "marked deleted, as it was from its append";
    } else {
      EXPECT_EQ(table.record_count(), 1u) << "the program's end took the new record out";
    }
  }
  // The next start, headless: its status box counts the one entry there was.
  HeadlessRig rig(dir.path());
  rig.console().at(8000).then([&] {
    EXPECT_EQ(rig.video().text(21, 6, 21), "Tot. entries: 1 ") << rig.video().rows_text(0, 24);
  });
  rig.console().key('q').key(key::enter);
  EXPECT_EQ(run_reelix(rig.platform(), {}), 0);
  EXPECT_TRUE(rig.console().exhausted());
  EXPECT_EQ(testing::stored_titles_and_types(dir.path()),
            (std::vector<std::pair<std::string, std::string>>{{"Alien", ""}}));
  testing::expect_indexes_sound(dir.path());
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TerminalInterruptedAdd,
                         ::testing::Values(CutOff{"SIGHUP", SIGHUP}, CutOff{"SIGTERM", SIGTERM},
                                           CutOff{"closed_terminal", 0},
                                           CutOff{"SIGKILL", SIGKILL}),
                         [](const ::testing::TestParamInfo<CutOff>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace reelix
