/*
 * Draws the help window directly, without the key wait and sweeps of HELP, and checks the screen
 * and the tones. Help lines go into HLPARRAY; draw_help_window finds the topic's heading and puts
 * the eight lines after it in rows 3 to 10, columns 4 to 39. A missing heading or help file
 * changes the text and adds a beep. The last test sends the real help text through the file writer
 * and loader first.
 */
#include "help/help_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "help/help_file.h"
#include "help/help_loader.h"
#include "help/help_source.h"
#include "help/help_topics.h"
#include "help_fixture.h"
#include "support/headless_runtime.h"
#include "support/screen_picture.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

// Colour: lcyan (BG+) on green (G) for the window, white (W+) on green for the text.
// Monochrome: white (W+) on grey (W), and black (N) on grey.
constexpr std::uint8_t kColourWindow = 0x2B, kColourText = 0x2F;
constexpr std::uint8_t kMonoWindow = 0x7F, kMonoText = 0x70;
constexpr std::uint8_t kShadow = 0x08;  // N+/N

std::string padded(std::string s) {
  s.resize(36, ' ');
  return s;
}

struct HelpRig : testing::HeadlessRuntime {
  explicit HelpRig(const std::vector<std::string>& lines, bool colar = true) {
    // COLAR has to be set before set_palette, which picks the colour or monochrome attributes by
    // it.
    rt.pub.COLAR = colar;
    set_palette(rt);
    // An empty list leaves HELPON false, which is the state without a help file.
    rt.pub.HELPON = !lines.empty();
    for (const auto& l : lines) rt.pub.HLPARRAY.push_back(padded(l));
  }
  std::vector<int> hz() {
    std::vector<int> out;
    std::transform(rig.speaker().tones().begin(), rig.speaker().tones().end(),
                   std::back_inserter(out), [](const Tone& t) { return t.hz; });
    return out;
  }
};

TEST(HelpWindow, FrameTitleHintAndEightTextRowsInColourAndMonochrome) {
  for (bool colar : {true, false}) {
    SCOPED_TRACE(colar ? "colour" : "monochrome");
    HelpRig h(testing::help_lines({"@@_SEAR", "@@_VIEW  menu"}), colar);
    const std::uint8_t window = colar ? kColourWindow : kMonoWindow;
    const std::uint8_t text = colar ? kColourText : kMonoText;
    draw_help_window(h.rt, "VIEW");
    // Rows 2 to 11, columns 2 to 40, the shadow two columns right and a row down.
    EXPECT_TRUE(testing::screen_shows(h.video(), 2, 2, R"(
┌─[  Reelix On-Line Help System  ]────┐
│ VIEW line 1                         │
│ VIEW line 2                         │
│ VIEW line 3                         │
│ VIEW line 4                         │
│ VIEW line 5                         │
│ VIEW line 6                         │
│ VIEW line 7                         │
│ VIEW line 8                         │
└─────[ Press any key to exit ]───────┘
)",
                                      R"(
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww
wwttttttttttttttttttttttttttttttttttttwss
wwttttttttttttttttttttttttttttttttttttwss
wwttttttttttttttttttttttttttttttttttttwss
wwttttttttttttttttttttttttttttttttttttwss
wwttttttttttttttttttttttttttttttttttttwss
wwttttttttttttttttttttttttttttttttttttwss
wwttttttttttttttttttttttttttttttttttttwss
wwttttttttttttttttttttttttttttttttttttwss
wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwss
  sssssssssssssssssssssssssssssssssssssss
)",
                                      {{'w', window}, {'t', text}, {'s', kShadow}}));
    EXPECT_FALSE(h.video().cursor().visible);
    EXPECT_TRUE(h.hz().empty());  // a topic that is found does not beep
  }
}

TEST(HelpWindow, TopicsFollowThePrefixRuleAndTheSharedNames) {
  // ADDRESS stands before ADD and is passed over only because the input "ADD " carries a blank.
  // TITL and TYPE have no such blank and come out right because they stand before TITLE and TYPES.
  const auto lines =
      testing::help_lines({"@@_ADDRESS", "@@_ADD    ", "@@_TITL lookup", "@@_TITLE form",
                           "@@_REMARKS", "@@_USR_", "@@_TYPE x", "@@_TYPES y"});
  const std::pair<const char*, const char*> cases[] = {
      {"ADD ", "ADD"},        {"TITL", "TITL"},       {"TITLE", "TITLE"},
      {"REMARK2", "REMARKS"}, {"REMARK3", "REMARKS"}, {"USR_DEF1", "USR_"},
      {"USR_DEF2", "USR_"},   {"TYPE", "TYPE"},       {"TYPES", "TYPES"}};
  for (auto [input, shown] : cases) {
    HelpRig h(lines);
    draw_help_window(h.rt, input);
    EXPECT_EQ(h.text(3, 4, 39), padded(std::string(shown) + " line 1")) << input;
    EXPECT_EQ(h.text(10, 4, 39), padded(std::string(shown) + " line 8")) << input;
    EXPECT_TRUE(h.hz().empty()) << input;
  }
}

TEST(HelpWindow, AKeyWhoseLongerNameComesFirstShowsThatTopic) {
  HelpRig h(testing::help_lines({"@@_TITLE form", "@@_TITL lookup"}));
  draw_help_window(h.rt, "TITL");
  EXPECT_EQ(h.text(3, 4, 39), padded("TITLE line 1"));
}

TEST(HelpWindow, ATopicWithoutHeadingBeepsTwiceShortAndShowsTheGeneralPage) {
  HelpRig h(testing::help_lines({"@@_VIEW"}));
  draw_help_window(h.rt, "SEARCH");
  // The general page starts at the third line, so each window row shows the line of its own
  // number, from 3 to 10.
  for (int r = 3; r <= 10; ++r)
    EXPECT_EQ(h.text(r, 4, 39), padded("General page, line " + std::to_string(r)));
  EXPECT_EQ(h.hz(), (std::vector<int>{1000, 750}));  // BEEP 2
}

TEST(HelpWindow, RowsPastTheLastLineStayBlankAndWideLinesStopAtTheFrame) {
  auto lines = testing::help_lines({"@@_VIEW"});
  // Fourteen lines remain: the heading at position 10 and three of text, at 11 to 13, for rows 3
  // to 5. For rows 6 to 10 the list has no line left, and reading on would run past its end.
  lines.resize(lines.size() - 5);  // the heading is now among the last eight lines
  lines[12] = std::string(50, 'W');
  HelpRig h(lines);
  draw_help_window(h.rt, "VIEW");
  EXPECT_EQ(h.text(3, 4, 39), padded("VIEW line 1"));
  EXPECT_EQ(h.text(4, 4, 39), std::string(36, 'W'));
  EXPECT_EQ(h.video().at(4, 40).ch, 0xB3);
  EXPECT_EQ(h.text(5, 4, 39), padded("VIEW line 3"));
  for (int r = 6; r <= 10; ++r) EXPECT_EQ(h.text(r, 3, 39), std::string(37, ' ')) << r;
}

TEST(HelpWindow, WithoutAHelpFileTheNoticeAndTheLongLowBeep) {
  for (bool colar : {true, false}) {
    HelpRig h({}, colar);
    draw_help_window(h.rt, "VIEW");
    EXPECT_EQ(h.text(6, 5, 37), "Help file (Reelix.HLP) Not Found!");
    EXPECT_EQ(h.attr(6, 5), colar ? kColourText : kMonoText);
    EXPECT_EQ(h.text(3, 3, 39), std::string(37, ' '));
    EXPECT_EQ(h.text(6, 3, 4), "  ");
    EXPECT_EQ(h.hz(), std::vector<int>{450});  // BEEP 1
  }
}

TEST(HelpWindow, EveryTopicOfTheShippedHelpFileShowsItsOwnText) {
  const auto source =
      split_help_source(testing::read_file(REELIX_SOURCE_DIR "/src/help/reelix_help.txt"));
  // Starts without help lines, so the text shown below comes from the file, and HELPON is true
  // only if load_help set it.
  HelpRig h({});
  write_help_file(h.dir / "REELIX.HLP", source, Date{2026, 12, 20});
  load_help(h.rt, {});
  ASSERT_TRUE(h.rt.pub.HELPON);
  for (std::string_view topic : kProgramHelpTopics) {
    std::size_t heading = 0;
    // Finds the heading by its whole key, not by the prefix rule the window uses. If a longer key
    // stood in front of its own prefix in the help text, the two would disagree and the rows below
    // would not match. A blank that ends a topic is cut off first: "ADD " is compared as "ADD".
    while (heading < source.size() &&
           heading_key(source[heading]) != std::string(topic.substr(0, topic.find(' '))))
      ++heading;
    // Fails for a heading not found, where the loop stops at the size, as well as for one with
    // fewer than eight lines after it.
    ASSERT_LT(heading + 8, source.size()) << topic;
    draw_help_window(h.rt, topic);
    // Row 3 takes the line after the heading, and row 10 the eighth, since 10 - 2 is 8.
    for (int r = 3; r <= 10; ++r)
      EXPECT_EQ(h.text(r, 4, 39), padded(source[heading + static_cast<std::size_t>(r) - 2]))
          << topic << " row " << r;
  }
  // Tones add up over the loop, so a single topic without a heading would show here.
  EXPECT_TRUE(h.hz().empty());
}

}  // namespace
}  // namespace reelix
