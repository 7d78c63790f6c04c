/*
 * Runs HELP from opening to close on a headless machine and checks what it leaves behind: tones,
 * screen, cursor, colours and waiting keys. HELP waits for input inside the call, so keys and
 * mouse events are scripted first, some with the virtual time at which they arrive. In the key and
 * mouse tests a final 'z' tells what closed the window: if it can still be read afterwards, an
 * earlier event did.
 */
#include "help/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "help_fixture.h"
#include "platform/headless/headless_platform.h"
#include "support/headless_runtime.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

const std::vector<Tone> kRising = {{500, 10, 0},  {1000, 10, 0}, {3500, 10, 0}, {5000, 10, 0},
                                   {6500, 10, 0}, {8000, 10, 0}, {9500, 10, 0}, {11000, 10, 0}};
const std::vector<Tone> kFalling = {{11000, 20, 0}, {9500, 10, 0}, {8000, 10, 0}, {6500, 10, 0},
                                    {5000, 10, 0},  {3500, 10, 0}, {1000, 10, 0}, {500, 10, 0}};

struct HelpRig : testing::HeadlessRuntime {
  HelpRig() {
    set_palette(rt);
    rt.pub.HELPON = true;
    for (auto l : testing::help_lines({"@@_VIEW", "@@_TITL"})) {
      l.resize(36, ' ');
      rt.pub.HLPARRAY.push_back(l);
    }
  }
  // Frequencies and lengths, without the times they were played at.
  std::vector<std::pair<int, int>> tones() { return of({rig.speaker().tones()}); }
  // Joins the parts in order and drops the third field, so the zeros in the expected lists compare
  // equal to tones played at various times.
  static std::vector<std::pair<int, int>> of(const std::vector<std::vector<Tone>>& parts) {
    std::vector<std::pair<int, int>> out;
    for (const auto& part : parts)
      std::transform(part.begin(), part.end(), std::back_inserter(out), [](const Tone& t) {
        return std::pair{t.hz, t.ms};
      });
    return out;
  }
};

TEST(Help, OpensWithTheRisingSweepAndClosesWithTheFallingOne) {
  HelpRig h;
  h.console().key('x');
  HELP(h.rt, "DBMENU", 0, "VIEW");
  EXPECT_EQ(h.tones(), HelpRig::of({kRising, kFalling}));

  HelpRig missing;
  missing.console().key('x');
  HELP(missing.rt, "DBMENU", 0, "NOSUCH");
  EXPECT_EQ(missing.tones(), HelpRig::of({kRising, {{1000, 50, 0}, {750, 20, 0}}, kFalling}));
}

TEST(Help, GivesBackTheScreenTheCursorAndTheColourExactly) {
  HelpRig h;
  // Neighbouring cells differ in character and attribute, so a block put back one place off shows:
  // row 2, column 2 holds 'E' with attribute 16, column 3 holds 'F' with 17.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      h.video().put(r, c,
                    Cell{static_cast<std::uint8_t>('A' + (r + c) % 26),
                         static_cast<std::uint8_t>((r * 7 + c) & 0xFF)});
  Cursor cursor{17, 63, 1, 7, true};
  h.video().set_cursor(cursor);
  // One pair after two: the enhanced colour is still the one set before.
  h.rt.screen.set_colour({{code::GR | code::HIGH, code::R}, {code::B, code::W}});
  h.rt.screen.set_colour(Colour::standard_only({code::W | code::HIGH, code::B}));
  const CellImage before = h.video().cells();
  h.console().key(27);
  HELP(h.rt, "LOTUS", 0, "YESNO");
  EXPECT_TRUE(h.video().cells() == before);
  EXPECT_EQ(h.video().cursor(), cursor);
  // Bright white on blue is 0x1F, from the second set_colour; blue on white is 0x71, left from the
  // first.
  EXPECT_EQ(h.rt.screen.standard(), 0x1F);
  EXPECT_EQ(h.rt.screen.enhanced(), 0x71);

  // A hidden cursor with another shape stays hidden.
  Cursor hidden{0, 0, 6, 7, false};
  h.video().set_cursor(hidden);
  h.console().key(13);
  HELP(h.rt, "WATE", 0, "ONEKEY");
  EXPECT_EQ(h.video().cursor(), hidden);
}

TEST(Help, AnyKeyClosesTheWindowAndIsNotPassedOn) {
  for (int key : {27, 28, 13, int{'q'}, -9, 24}) {
    HelpRig h;
    h.console().keys({key, 'z'});
    HELP(h.rt, "DBMENU", 0, "VIEW");
    EXPECT_EQ(h.rt.keyboard.inkey(), 'z') << key;
  }
}

TEST(Help, AReleasedMouseButtonClosesTheWindowAndLeavesKeysWaiting) {
  for (bool left : {true, false}) {
    HelpRig h;
    h.console().set_mouse(true);
    // Button down at 100, up at 200, key at 300. Had the release not closed the window, 'z' would
    // have, leaving nothing for the read below. That read waits, because at 200 the key is still
    // to come.
    h.console().at(100).mouse(5, 5, left, !left).at(200).mouse(5, 5).at(300).key('z');
    HELP(h.rt, "DBMENU", 0, "VIEW");
    EXPECT_EQ(h.rt.keyboard.inkey_wait(0), 'z') << (left ? "left" : "right");
  }
}

TEST(Help, AButtonHeldWhenHelpOpensDoesNotCloseItOnRelease) {
  HelpRig h;
  h.console().set_mouse(true);
  h.console().mouse(5, 5, true, true).at(100).mouse(5, 5, true, false);
  h.rt.keyboard.mouse();  // the caller saw both buttons down
  h.rt.keyboard.mouse();  // ... and the right one come up: it asked for help
  // The left button, down since before the call, comes up at 200 without effect; 'z' closes the
  // window at 300.
  h.console().at(200).mouse(5, 5).at(300).key('z');
  HELP(h.rt, "DBMENU", 0, "VIEW");
  EXPECT_EQ(h.rt.keyboard.inkey(), 0);  // the key closed the window, not the release
  EXPECT_TRUE(h.console().exhausted());

  HelpRig again;  // once up, the same button's next click counts
  again.console().set_mouse(true);
  again.console().mouse(5, 5, true);
  again.rt.keyboard.mouse();
  // The release at 100 belongs to the old press. The new press at 200 and its release at 300 make
  // a full click, which closes the window before 'z' at 400.
  again.console()
      .at(100)
      .mouse(5, 5)
      .at(200)
      .mouse(5, 5, true)
      .at(300)
      .mouse(5, 5)
      .at(400)
      .key('z');
  HELP(again.rt, "DBMENU", 0, "VIEW");
  EXPECT_EQ(again.rt.keyboard.inkey_wait(0), 'z');
}

TEST(Help, WithoutAMouseClicksAreNotRead) {
  HelpRig h;
  h.console().at(100).mouse(5, 5, true).at(200).mouse(5, 5).at(300).key('z');
  HELP(h.rt, "DBMENU", 0, "VIEW");
  EXPECT_EQ(h.rt.keyboard.inkey(), 0);
  EXPECT_TRUE(h.console().exhausted());
}

TEST(Help, TheWaitBlocksInsteadOfSpinningWhenNothingComes) {
  HelpRig h;
  // With no input scripted, a wait that blocks reaches the end of the script and throws; a polling
  // loop would hang the test.
  EXPECT_THROW(HELP(h.rt, "DBMENU", 0, "VIEW"), ScriptExhausted);
}

TEST(Help, NoHelpInsideHelp) {
  HelpRig h;
  const CellImage before = h.video().cells();
  h.console().key('z');
  // With "HELP" as the first argument the call returns without drawing, playing or reading, which
  // keeps help from opening over itself.
  HELP(h.rt, "HELP", 0, "VIEW");
  EXPECT_TRUE(h.video().cells() == before);
  EXPECT_TRUE(h.rig.speaker().tones().empty());
  EXPECT_EQ(h.rt.keyboard.inkey(), 'z');
}

TEST(Help, TheHookReachesHelp) {
  HelpRig h;
  ASSERT_FALSE(h.rt.hooks.help);
  install_help(h.rt);
  ASSERT_TRUE(h.rt.hooks.help);
  h.console().keys({13, 'z'});
  h.rt.hooks.help(h.rt, "GET_INFO", 12, "TITL");
  EXPECT_EQ(h.tones(), HelpRig::of({kRising, kFalling}));
  EXPECT_EQ(h.rt.keyboard.inkey(), 'z');
  h.console().key(13);
  h.rt.hooks.help(h.rt, "HELP", 0, "TITL");
  // The speaker's list grows over both calls, so 16 tones, eight from each sweep, mean the second
  // call was silent.
  EXPECT_EQ(h.tones().size(), kRising.size() + kFalling.size());
}

}  // namespace
}  // namespace reelix
