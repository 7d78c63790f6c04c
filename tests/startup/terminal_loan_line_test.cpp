// The loan line on a real terminal: a catalogue imported and a tape lent by the built
// program's words, then View of an entry on that tape shows "On loan to ... since ..."
// on row 20 in white on blue, and an entry on another tape shows nothing there.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "program_on_pty.h"
#include "support/peer_command.h"
#include "support/pty_terminal.h"
#include "support/screen_picture.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

using namespace std::chrono_literals;
using testing::PtyTerminal;

std::string today_mdy() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char out[16];
  return std::string(out, std::strftime(out, sizeof out, "%m/%d/%y", &local));
}

TEST(TerminalLoanLine, ViewShowsWhoHasTheTape) {
  testing::TempDir dir;
  const std::string words = "cd '" + dir.path().string() + "' && printf 'TITLE,TAPE_ID\\n" +
                            "Alien,12\\nBrazil,12\\nHeat,7\\n' | '" + testing::kProgram +
                            "' --import - 2>/dev/null && '" + testing::kProgram +
                            "' --lend 12 'Ann Example' 2>/dev/null";
  testing::run_peer(words);
  const std::string line = "On loan to Ann Example since " + today_mdy();

  PtyTerminal t = testing::start(dir.path());
  ASSERT_TRUE(testing::menu_shown(t)) << t.screen_text();
  for (const char* title : {"brazil", "heat"}) {
    t.send("v\r");
    ASSERT_TRUE(t.wait_for_text("Title : ", 20s)) << t.screen_text();
    t.send(std::string(title) + "\r");
    ASSERT_TRUE(t.wait_for_text("Press any key to Return to Menu", 20s)) << t.screen_text();
    const int col = (80 - static_cast<int>(line.size())) / 2;
    if (std::string(title) == "brazil") {
      EXPECT_TRUE(
          testing::screen_shows(t, 20, col, line, std::string(line.size(), 'n'), {{'n', 0x1F}}))
          << "white on blue";
    } else {
      EXPECT_EQ(t.row_text(20).find("On loan"), std::string::npos) << t.screen_text();
    }
    t.send(" ");
    ASSERT_TRUE(testing::menu_back(t)) << t.screen_text();
  }
  t.send("q\r");
  const auto status = t.wait_exit(20s);
  ASSERT_TRUE(status.has_value()) << t.screen_text();
  EXPECT_EQ(status->code, 0);
}

}  // namespace
}  // namespace reelix
