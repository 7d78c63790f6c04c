// What the terminal shows for the program's cells: each code page 437 byte as its
// glyph, each PC attribute as its colours, on 16-colour and 8-colour terminals.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_terminal.h"

namespace reelix::testing {
namespace {

struct Shown {
  const char* glyph;  // UTF-8
  const char* ascii;  // without UTF-8
  int fg;             // PC colours
  int bg;
  bool blink;
};

// The probe's row 1, cell by cell: byte and attribute as the probe writes them.
const Shown kRow1[] = {
    {"\u2554", "+", 15, 1, false},  // C9 on 1F: white on blue
    {"\u2550", "=", 14, 4, false},  // CD on 4E: yellow on red
    {"\u2557", "+", 10, 2, false},  // BB on 2A: light green on green
    {"\u2591", "#", 0, 7, false},   // B0 on 70: black on light grey
    {"\u2592", "#", 11, 3, false},  // B1 on 3B: light cyan on cyan
    {"\u2593", "#", 13, 5, false},  // B2 on 5D: light magenta on magenta
    {"\u2588", "#", 12, 6, false},  // DB on 6C: light red on brown
    {"\u2191", "^", 7, 0, false},   // 18 on 07
    {"\u2193", "v", 8, 0, false},   // 19 on 08: dark grey, the shadow colour
    {"\u2261", "=", 9, 0, false},   // F0 on 09: light blue
    {"\u263A", "@", 12, 0, true},   // 01 on 8C: blinking light red
    {"\u25BA", ">", 1, 7, false},   // 10 on 71: blue on grey
    {"\u00E9", "e", 7, 1, false},   // 82 on 17
    {"A", "A", 15, 0, false},       // 'A' on 0F
    {"\u25A0", "#", 4, 7, true},    // FE on F4: blinking red on grey
};

void expect_row1(const PtyTerminal& t, bool utf8) {
  for (int col = 0; col < static_cast<int>(std::size(kRow1)); ++col) {
    const Shown& want = kRow1[col];
    ScreenCell got = t.cell(1, col);
    SCOPED_TRACE("column " + std::to_string(col));
    EXPECT_EQ(got.text, utf8 ? want.glyph : want.ascii);
    EXPECT_EQ(got.pc_fg(), want.fg);
    EXPECT_EQ(got.pc_bg(), want.bg);
    EXPECT_EQ(got.blink, want.blink);
  }
}

class TerminalScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalScreen, ShowsGlyphsAndColours) {
  PtyOptions options;
  options.env["TERM"] = GetParam();
  PtyTerminal t(REELIX_TERMINAL_PROBE, options);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  EXPECT_TRUE(t.alt_screen());
  expect_row1(t, true);
  // The bottom-right cell, which a terminal cannot write without care.
  ScreenCell corner = t.cell(24, 79);
  EXPECT_EQ(corner.text, "#");
  EXPECT_EQ(corner.pc_fg(), 14);
  EXPECT_EQ(corner.pc_bg(), 1);
  EXPECT_FALSE(t.cursor_visible());  // the probe hides it
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalScreen, ::testing::Values("xterm-256color", "xterm"));

TEST(TerminalScreenAscii, ShowsStandInsWithoutUtf8) {
  PtyOptions options;
  options.env["LANG"] = "C";
  options.env["LC_ALL"] = "C";
  PtyTerminal t(REELIX_TERMINAL_PROBE, options);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  expect_row1(t, false);
  EXPECT_EQ(t.row_text(0 + 0), "PROBE READY");
}

TEST(TerminalScreenNoColour, ShowsAttributesAsAMonochromeScreen) {
  // vt100: no colours and no mouse, but bold, blink and reverse video.
  PtyOptions options;
  options.env["TERM"] = "vt100";
  PtyTerminal t(REELIX_TERMINAL_PROBE, options);
  ASSERT_TRUE(t.wait_for_text("PROBE READY")) << t.screen_text();
  ASSERT_TRUE(t.wait_stable());
  EXPECT_TRUE(t.contains("MOUSE NO"));
  EXPECT_EQ(t.mouse_mode(), VTERM_PROP_MOUSE_NONE);
  ScreenCell on_grey = t.cell(1, 3);  // B0 in black on grey
  EXPECT_EQ(on_grey.text, "\u2591");
  EXPECT_TRUE(on_grey.reverse);
  EXPECT_FALSE(on_grey.bold);
  EXPECT_EQ(on_grey.fg, -1);  // no colour is sent at all
  EXPECT_EQ(on_grey.bg, -1);
  ScreenCell bright = t.cell(1, 0);  // white on blue
  EXPECT_TRUE(bright.bold);
  EXPECT_FALSE(bright.reverse);
  ScreenCell blinking = t.cell(1, 10);  // blinking light red
  EXPECT_TRUE(blinking.blink);
  EXPECT_TRUE(blinking.bold);
  ScreenCell plain = t.cell(1, 7);  // grey on black
  EXPECT_FALSE(plain.bold || plain.blink || plain.reverse);
}

TEST(TerminalScreen16, UsesTheSixteenColoursDirectly) {
  // On xterm-256color bright colours are colours 8-15, not bold.
  PtyTerminal t(REELIX_TERMINAL_PROBE);
  ASSERT_TRUE(t.wait_for_text("PROBE READY"));
  ASSERT_TRUE(t.wait_stable());
  ScreenCell white_on_blue = t.cell(1, 0);
  EXPECT_EQ(white_on_blue.fg, 15);
  EXPECT_EQ(white_on_blue.bg, 4);  // ANSI blue
  EXPECT_FALSE(white_on_blue.bold);
}

}  // namespace
}  // namespace reelix::testing
