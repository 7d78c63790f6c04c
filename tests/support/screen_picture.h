// Whole-screen pictures for tests: a piece of the 80 x 25 screen compared with a picture
// written as a raw string, one line per row and one character per cell, in the glyphs a
// terminal shows (UTF-8). A second picture of the same shape can name each cell's
// colour by a letter of a legend. On a mismatch the message shows the expected and the
// actual picture and lists the rows that differ.
//
// Pictures start in the first column of the source, whatever the indentation around:
//
//   EXPECT_TRUE(screen_shows(h.video(), 3, 28, R"(
// ╒══════════════════════╕
// │       Main Menu      │
// )"));
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string_view>

#include "platform/video_buffer.h"

namespace reelix::testing {

class PtyTerminal;

// Each letter of a colour picture stands for one attribute byte.
using ColourLegend = std::map<char, std::uint8_t>;

// The picture covers the rows from `top` (one per line) and the columns from `left` (as
// many as its longest line; a shorter line reads as ending in blanks). A line break
// just after the opening and one just before the closing quote are not lines.
::testing::AssertionResult screen_shows(const VideoBuffer& video, int top, int left,
                                        std::string_view picture);

// Text and colours: `colours` has one legend letter per cell of `picture`; a blank
// (or a line shorter than the picture's) leaves that cell's colour unchecked. A letter
// missing from the legend fails the comparison.
::testing::AssertionResult screen_shows(const VideoBuffer& video, int top, int left,
                                        std::string_view picture, std::string_view colours,
                                        const ColourLegend& legend);

// Colours alone, for a screen whose text holds what a test cannot know (the free space
// of a disk): `colours` as above, the characters unchecked.
::testing::AssertionResult colours_show(const VideoBuffer& video, int top, int left,
                                        std::string_view colours, const ColourLegend& legend);

// The same for what a real terminal shows (the pty harness). A cell's colour reads as
// the PC attribute of its colours (background * 16 + foreground), the terminal's
// default colours as grey on black.
::testing::AssertionResult screen_shows(const PtyTerminal& terminal, int top, int left,
                                        std::string_view picture);
::testing::AssertionResult screen_shows(const PtyTerminal& terminal, int top, int left,
                                        std::string_view picture, std::string_view colours,
                                        const ColourLegend& legend);

}  // namespace reelix::testing
