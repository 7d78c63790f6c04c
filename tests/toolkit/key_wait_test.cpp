/*
 * Feeds scripted keys, mouse events and simulated time to the key wait, the page wait and the
 * timed pause, then checks what they answer. Input is queued on the console before each call,
 * because the call consumes it while it runs. The two waits share F1 help and mouse clicks, while
 * the pause leaves typed keys in the keyboard for a later read.
 */
#include "toolkit/key_wait.h"

#include "platform/key_codes.h"
#include "toolkit/pause.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::ToolkitTest;
using KeyWait = ToolkitTest;

// False means quit, and q gives it in either case; Esc counts as an ordinary key here.
TEST_F(KeyWait, QuitKeysAndOtherKeys) {
  struct Case {
    int key;
    bool result;
  };
  for (const Case& c : {Case{'q', false}, Case{'Q', false}, Case{'x', true}, Case{' ', true},
                        Case{key::enter, true}, Case{key::esc, true}, Case{key::f(10), true}}) {
    console().key(c.key);
    EXPECT_EQ(WATE(rt(), 1), c.result) << c.key;
    EXPECT_TRUE(console().exhausted());  // the key was consumed
  }
}

// F1 opens help without ending the wait, so each call needs a second key. The second argument
// selects the topic: 1 gives ANYKEY, 0 gives ONEKEY.
TEST_F(KeyWait, F1ShowsHelpAndKeepsWaiting) {
  record_help();
  console().key(key::f1).key('q');
  EXPECT_FALSE(WATE(rt(), 1));
  console().key(key::f1).key('x');
  EXPECT_TRUE(WATE(rt(), 0));
  ASSERT_EQ(helps.size(), 2u);
  EXPECT_EQ(helps[0], (testing::HelpCall{"WATE", 0, "ANYKEY"}));
  EXPECT_EQ(helps[1], (testing::HelpCall{"WATE", 0, "ONEKEY"}));
}

TEST_F(KeyWait, MouseButtons) {
  console().set_mouse(true);
  rt().pub.MOUSE = false;
  console().at(100).mouse(5, 5, false, true);
  console().at(200).mouse(5, 5);
  EXPECT_FALSE(WATE(rt(), 1));
  console().at(300).mouse(5, 5, true);
  console().at(400).mouse(5, 5);
  EXPECT_TRUE(WATE(rt(), 1));
  EXPECT_FALSE(rt().pub.MOUSE);  // the wait's own flag, not the public one
}

// Releasing both buttons opens help instead of answering, so the later q has to end the wait.
TEST_F(KeyWait, BothButtonsReleasedShowHelp) {
  record_help();
  console().set_mouse(true);
  console().at(100).mouse(5, 5, true, true);
  console().at(200).mouse(5, 5);
  console().at(300).key('q');
  EXPECT_FALSE(WATE(rt(), 0));
  EXPECT_EQ(helps.size(), 1u);
}

TEST_F(KeyWait, LeavesTheScreenAlone) {
  // A known glyph and colour in the cells makes anything the wait draws and leaves behind show up
  // in the comparison.
  fill_screen('x', 0x47);
  const CellImage before = h.video().cells();
  console().key('x');
  WATE(rt(), 0);
  EXPECT_EQ(h.video().cells(), before);
}

TEST_F(KeyWait, PageKeysAreAnswersOfTheirOwnAtAPageOfResults) {
  struct Case {
    int key;
    PageKey answer;
  };
  for (const Case& c :
       {Case{key::pgdn, PageKey::next}, Case{key::pgup, PageKey::previous},
        Case{key::home, PageKey::first}, Case{key::end, PageKey::last}, Case{'q', PageKey::quit},
        Case{'Q', PageKey::quit}, Case{key::esc, PageKey::other}, Case{' ', PageKey::other},
        Case{key::down, PageKey::other}}) {
    console().key(c.key);
    EXPECT_EQ(page_wait(rt(), false), c.answer) << c.key;
    EXPECT_TRUE(console().exhausted());
  }
  // WATE still takes them as any other key.
  console().keys({key::pgup, key::home});
  EXPECT_TRUE(WATE(rt(), 1));
  EXPECT_TRUE(WATE(rt(), 1));

  console().set_mouse(true);
  console().at(100).mouse(5, 5, true).at(200).mouse(5, 5);
  EXPECT_EQ(page_wait(rt(), true), PageKey::other) << "a left click";
  console().at(300).mouse(5, 5, false, true).at(400).mouse(5, 5);
  EXPECT_EQ(page_wait(rt(), true), PageKey::quit) << "a right click";
}

TEST_F(KeyWait, HelpBetweenPagesAndOnTheLastPage) {
  record_help();
  console().key(key::f1).key(key::pgup).key(key::f1).key(key::home);
  EXPECT_EQ(page_wait(rt(), false), PageKey::previous);
  EXPECT_EQ(page_wait(rt(), true), PageKey::first);
  ASSERT_EQ(helps.size(), 2u);
  EXPECT_EQ(helps[0], (testing::HelpCall{"WATE", 0, "ANYKEY"}));
  EXPECT_EQ(helps[1], (testing::HelpCall{"WATE", 0, "LASTPAGE"}));
}

using Waitasec = ToolkitTest;

// Both keys arrive inside the 500 ms pause; they must neither cut it short nor be lost or
// reordered.
TEST_F(Waitasec, LastsItsLengthAndKeepsTypedKeys) {
  console().at(100).key('a');
  console().at(300).key('b');
  const std::int64_t start = h.clock().now_ms();
  EXPECT_TRUE(WAITASEC(rt(), 0.5));
  EXPECT_EQ(h.clock().now_ms() - start, 500);
  EXPECT_EQ(rt().keyboard.inkey(), 'a');
  EXPECT_EQ(rt().keyboard.inkey(), 'b');
}

TEST_F(Waitasec, ShortPausesAndNone) {
  EXPECT_TRUE(WAITASEC(rt(), 0.02));
  EXPECT_EQ(h.clock().now_ms(), 20);
  // Zero and negative lengths return true at once, so the clock stays at 20 ms.
  EXPECT_TRUE(WAITASEC(rt(), 0));
  EXPECT_TRUE(WAITASEC(rt(), -1));
  EXPECT_EQ(h.clock().now_ms(), 20);
}

TEST_F(Waitasec, PauseAcrossMidnight) {
  // In hundredths, 8639980 + 50 = 8640030, which is 30 past the 8640000 of a full day.
  h.clock().set_time_of_day_cs((23LL * 3600 + 59LL * 60 + 59) * 100 + 80);  // 23:59:59.80
  EXPECT_TRUE(WAITASEC(rt(), 0.5));
  EXPECT_EQ(h.clock().now_ms(), 500);
  EXPECT_EQ(h.clock().time_of_day_cs(), 30);  // 00:00:00.30
}

}  // namespace
}  // namespace reelix
