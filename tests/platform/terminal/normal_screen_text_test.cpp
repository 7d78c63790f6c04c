#include "platform/terminal/normal_screen_text.h"

#include <gtest/gtest.h>

namespace reelix {
namespace {

TEST(ConsoleBytes, CodePageToUtf8OrAscii) {
  std::string text = "Tape \xC9\xCD\xBB \x9B\x07\r\n";
  EXPECT_EQ(console_bytes(text, true), "Tape \u2554\u2550\u2557 \u00A2\a\r\n");
  EXPECT_EQ(console_bytes(text, false), "Tape +=+ c\a\r\n");
  // Control bytes other than the five that act are glyphs.
  EXPECT_EQ(console_bytes("\x18\x1B", true), "\u2191\u2190");
}

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

TEST(KeptScreen, RowsWithColourChangesOnly) {
  CellImage cells{};  // blanks in 07
  cells[0] = Cell{0xC9, 0x1F};
  cells[1] = Cell{0xCD, 0x1F};
  cells[2] = Cell{'A', 0x8C};
  std::string out = kept_screen_bytes(cells, ColourDepth::sixteen, true);
  EXPECT_EQ(count(out, "\r\n"), 25u);
  EXPECT_TRUE(out.ends_with("\x1b[0m\r\n"));
  // Row 0: white on blue for two cells, then blinking light red, then grey on black.
  EXPECT_TRUE(out.starts_with("\x1b[0;97;44m\u2554\u2550\x1b[0;91;40;5mA\x1b[0;37;40m   "))
      << out.substr(0, 60);
  // One colour sequence for each of the other 24 rows.
  EXPECT_EQ(count(out, "\x1b[0;37;40m"), 25u);

  std::string eight = kept_screen_bytes(cells, ColourDepth::eight, false);
  EXPECT_TRUE(eight.starts_with("\x1b[0;37;44;1m+=\x1b[0;31;40;1;5mA")) << eight.substr(0, 40);
  std::string mono = kept_screen_bytes(cells, ColourDepth::none, false);
  EXPECT_TRUE(mono.starts_with("\x1b[0;1m+=\x1b[0;1;5mA\x1b[0m ")) << mono.substr(0, 40);

  // Kept in the columns it had in the middle of a wider terminal: each row after the
  // margin, in the terminal's own colours (the reset ending the row before).
  std::string wide = kept_screen_bytes(cells, ColourDepth::sixteen, true, 2, 20);
  EXPECT_EQ(count(wide, "\r\n"), 2u);
  EXPECT_TRUE(wide.starts_with(std::string(20, ' ') + "\x1b[0;97;44m\u2554")) << wide.substr(0, 40);
  EXPECT_NE(wide.find("\x1b[0m\r\n" + std::string(20, ' ') + "\x1b[0;37;40m"), std::string::npos);
}

}  // namespace
}  // namespace reelix
