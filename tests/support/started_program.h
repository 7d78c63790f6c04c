// A start of the built or installed program on a pty, judged from outside: the catalogue
// a first start leaves in its folder, and the way out through the main menu. The caller
// has the menu up; the program must then end by exit(0).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/pty_terminal.h"

namespace reelix::testing {

// The table, its four indexes and the settings file: all a first start makes.
inline void expect_catalogue_in(const std::filesystem::path& dir) {
  for (const char* name :
       {"MOVIE.DAT", "MOVIE.D1X", "MOVIE.D2X", "MOVIE.D3X", "MOVIE.D4X", "REELIX.SYS"})
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / name)) << dir / name;
}

// Esc moves the bar to "Quit to DOS" (its cell turns black) and Enter takes it.
inline void quit_from_the_menu(PtyTerminal& t) {
  using namespace std::chrono_literals;
  t.press(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(t.wait_until([&] { return t.cell(14, 33).pc_bg() == 0; }, 5s)) << t.screen_text();
  t.press(VTERM_KEY_ENTER);
  const auto status = t.wait_exit(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0);
}

}  // namespace reelix::testing
