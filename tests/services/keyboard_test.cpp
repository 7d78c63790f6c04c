#include "services/keyboard.h"
#include "services/program_end.h"

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

#include "platform/key_codes.h"
#include "services/hot_key_binding.h"
#include "services/hot_key_procs.h"
#include "storage/fault.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;

class KeyboardInput : public ::testing::Test {
 protected:
  HeadlessRuntime h;
  // Refers into h, so it must be declared after it.
  Keyboard& kb = h.rt.keyboard;
};

TEST_F(KeyboardInput, InkeyNeverWaits) {
  // The key arrives at 500 ms of virtual time, so before the clock is advanced the queue counts as
  // empty.
  h.console().at(500).key('a');
  EXPECT_EQ(kb.inkey(), 0);
  EXPECT_EQ(h.clock().now_ms(), 0);
  h.clock().advance(500);
  EXPECT_EQ(kb.inkey(), 'a');
  EXPECT_EQ(kb.lastkey(), 'a');
  EXPECT_EQ(kb.inkey(), 0);
  // An empty read does not clear the last key.
  EXPECT_EQ(kb.lastkey(), 'a');
}

TEST_F(KeyboardInput, InkeyWaitTimesOutOnTheVirtualClock) {
  h.console().at(3000).key(key::enter).at(60000).key('z');
  // Waits are given in seconds. The first one gives up at 2000 ms; the second starts there and
  // returns early, at 3000, when the key arrives.
  EXPECT_EQ(kb.inkey_wait(2), 0);
  EXPECT_EQ(h.clock().now_ms(), 2000);
  EXPECT_EQ(kb.inkey_wait(2), key::enter);
  EXPECT_EQ(h.clock().now_ms(), 3000);
  EXPECT_EQ(kb.inkey_wait(0), 'z');  // 0 waits for ever
  EXPECT_EQ(h.clock().now_ms(), 60000);
}

TEST_F(KeyboardInput, AWaitFindsAKeyBehindAClick) {
  h.console().mouse(5, 5, true).mouse(5, 5, false).key('k');
  EXPECT_EQ(kb.inkey_wait(1), 'k');
  // Mouse events are passed over inside the wait, so the key is found with no time gone.
  EXPECT_EQ(h.clock().now_ms(), 0);
}

TEST_F(KeyboardInput, PushedKeysComeBeforeTypedOnes) {
  h.console().text("a");
  kb.push_keys("xy");
  // Peeking leaves the key in place for the next read.
  EXPECT_EQ(kb.peek(), 'x');
  EXPECT_EQ(kb.inkey(), 'x');
  EXPECT_EQ(kb.inkey_wait(0), 'y');
  EXPECT_EQ(kb.inkey(), 'a');
}

TEST_F(KeyboardInput, PushingTheEmptyTextThrowsAwayEveryWaitingKey) {
  h.console().text("abc");
  kb.push_keys("z");
  // The empty text is a command to clear: it removes the pushed z as well as the typed abc.
  kb.push_keys("");
  EXPECT_EQ(kb.inkey(), 0);
  EXPECT_EQ(kb.peek(), 0);
}

TEST_F(KeyboardInput, FlushKeepsTheMouse) {
  h.console().text("ab").mouse(3, 4, true);
  kb.flush();
  EXPECT_EQ(kb.inkey(), 0);
  // Flush drops the keys but still applies the mouse events it passes, or a press made in the
  // meantime would go missing.
  const MouseState& m = kb.mouse();
  EXPECT_TRUE(m.left);
  EXPECT_EQ(m.row, 3);
  EXPECT_EQ(m.col, 4);
}

// Pasted text is typed only by a read that asks for it; any other read, and emptying
// the buffer, drop it, so a paste never answers a question or chooses an entry.
TEST_F(KeyboardInput, PastedTextReachesOnlyAReadThatTypesIt) {
  h.console().paste("ab").key('c').paste("de").key('f').paste("gh");
  EXPECT_EQ(kb.inkey(), 'c');
  EXPECT_FALSE(kb.pasted());
  EXPECT_EQ(kb.inkey_wait(0), 'f');
  EXPECT_EQ(kb.inkey_wait(0, Keyboard::Pastes::typed), 'g');
  EXPECT_TRUE(kb.pasted());
  EXPECT_EQ(kb.lastkey(), 'g');
  kb.flush();
  h.console().paste("i").key('j');
  EXPECT_EQ(kb.inkey_wait(0, Keyboard::Pastes::typed), 'i');
  EXPECT_EQ(kb.inkey_wait(0, Keyboard::Pastes::typed), 'j');
  EXPECT_FALSE(kb.pasted());
}

TEST_F(KeyboardInput, AQuickClickIsSeenOnTwoPassesAndAKeyAfterItWaits) {
  // A polling pass reads the mouse, then a key. The press and its release arrive
  // together, with a key just behind them.
  h.console().mouse(10, 20, true).mouse(10, 20, false).key('k');
  EXPECT_TRUE(kb.mouse().left);
  EXPECT_TRUE(kb.mouse().left) << "the same pass sees the same buttons";
  EXPECT_EQ(kb.inkey(), 0) << "the pass that saw a button change reads no key";
  EXPECT_FALSE(kb.mouse().left);
  EXPECT_EQ(kb.inkey(), 0);
  EXPECT_EQ(kb.inkey(), 'k') << "the key is read on the pass after the release";
  kb.place_mouse({2, 3});
  EXPECT_EQ(kb.mouse().row, 2);
  EXPECT_EQ(kb.mouse().col, 3);
}

TEST_F(KeyboardInput, APressThatArrivesWhileAPassReadsItsKeyIsSeenByTheNextPass) {
  // The pass has looked at the mouse when the press comes; the release follows while
  // the loop idles. The next pass must still see the button down, or the click is lost.
  h.console().at(100).mouse(10, 20, true).at(160).mouse(10, 20, false);
  EXPECT_FALSE(kb.mouse().left);
  h.clock().advance(100);
  // This read ends the pass that began with the button up. The press is already waiting by now,
  // but it is kept for the next pass.
  EXPECT_EQ(kb.inkey(), 0);
  kb.idle();
  // Idling blocks until the next event, the release at 160 ms, and still must not let that release
  // cover up the press.
  EXPECT_EQ(h.clock().now_ms(), 160);
  EXPECT_TRUE(kb.mouse().left) << "the press was never seen";
  EXPECT_TRUE(kb.mouse().left) << "the same pass sees the same buttons";
  EXPECT_EQ(kb.inkey(), 0);
  EXPECT_FALSE(kb.mouse().left);
}

TEST_F(KeyboardInput, PausesAndIdlePassesLetTimeGoWithoutReadingKeys) {
  h.console().at(100).key('p');
  kb.pause_ms(1500);
  EXPECT_EQ(h.clock().now_ms(), 1500);
  // The key came during the pause and stays queued until somebody reads it.
  EXPECT_EQ(kb.inkey(), 'p');
  const auto before = h.clock().now_ms();
  kb.idle();
  EXPECT_GT(h.clock().now_ms(), before);  // it blocked instead of spinning
}

TEST_F(KeyboardInput, WaitingAfterTheScriptRanOutFailsTheTest) {
  h.console().key('a');
  EXPECT_EQ(kb.inkey_wait(0), 'a');
  // A wait without limit and without further events would hang, so the scripted console throws
  // instead.
  EXPECT_THROW(kb.inkey_wait(0), ScriptExhausted);
}

TEST_F(KeyboardInput, HotKeysAndFunctionKeyTexts) {
  int runs = 0;
  kb.bind(key::f(10), "POPDBF",
          [&runs](Runtime&, const std::string&, int, const std::string&) { ++runs; });
  ASSERT_NE(kb.hot_key(key::f(10)), nullptr);
  EXPECT_EQ(kb.hot_key(key::f(10))->name, "POPDBF");
  kb.hot_key(key::f(10))->proc(h.rt, "X", 0, "Y");
  EXPECT_EQ(runs, 1);
  kb.release(key::f(10));
  EXPECT_EQ(kb.hot_key(key::f(10)), nullptr);

  EXPECT_EQ(kb.function_key_text(3), "");
  kb.set_function_key_text(3, "Alien");
  EXPECT_EQ(kb.function_key_text(3), "Alien");
  kb.set_function_key_text(3, "");
  EXPECT_EQ(kb.function_key_text(3), "");
  // The accepted numbers lie between these two: 1 and 11 are refused with a fault.
  EXPECT_THROW(kb.set_function_key_text(1, "x"), RuntimeFault);
  EXPECT_THROW(kb.set_function_key_text(11, "x"), RuntimeFault);
}

TEST_F(KeyboardInput, AScopedBindingGivesEachKeyBackAsItWasHoweverTheScopeEnds) {
  kb.bind(key::esc, "OUTER", {});
  try {
    // Both situations are covered: Esc already has a binding to be put back, while F10 has none
    // and must become free. The procedures are empty because the test never runs them.
    const HotKeyBinding scoped(kb, {key::esc, key::f(10)}, "INNER", {});
    ASSERT_NE(kb.hot_key(key::f(10)), nullptr);
    EXPECT_EQ(kb.hot_key(key::esc)->name, "INNER");
    EXPECT_EQ(kb.hot_key(key::f(10))->name, "INNER");
    throw std::runtime_error("the scope is left by an exception");
  } catch (const std::runtime_error&) {  // NOLINT(bugprone-empty-catch)
  }
  ASSERT_NE(kb.hot_key(key::esc), nullptr);
  EXPECT_EQ(kb.hot_key(key::esc)->name, "OUTER");
  EXPECT_EQ(kb.hot_key(key::f(10)), nullptr) << "a key free before is free again";
}

// The form's DONOTH and RESETKEY as one guard: held, let go and held again within its
// scope, and at its end each key has the binding it had before (a key bound elsewhere
// keeps its binding, a free one is free).
TEST_F(KeyboardInput, HaltedCursorKeysGiveBackWhatTheKeysHadBefore) {
  kb.bind(key::pgup, "OUTER", {});
  const auto names = [this] {
    std::string out;
    for (int k : {key::down, key::up, key::pgdn, key::pgup})
      out += (kb.hot_key(k) ? kb.hot_key(k)->name : "-") + " ";
    return out;
  };
  {
    HaltedCursorKeys halted(kb);
    EXPECT_EQ(names(), "HALTKEY HALTKEY HALTKEY HALTKEY ");
    halted.RESETKEY();
    EXPECT_EQ(names(), "- - - OUTER ");
    halted.DONOTH();
    halted.DONOTH();
    EXPECT_EQ(names(), "HALTKEY HALTKEY HALTKEY HALTKEY ");
  }
  EXPECT_EQ(names(), "- - - OUTER ");
}

TEST_F(KeyboardInput, ARequestToEndEndsTheProgramAtTheNextRead) {
  // The request keeps its place in the queue: the a before it is still delivered, the b behind it
  // is not.
  h.console().key('a').terminate(SIGINT).key('b');
  EXPECT_EQ(kb.inkey(), 'a');
  try {
    kb.inkey();
    FAIL() << "the read after the request must end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 130) << "128 + SIGINT, as the shell shows it";
  }
  // The request is not used up by the first exception: later pauses and waits end the program as
  // well, so code that catches it once cannot carry on reading.
  EXPECT_THROW(kb.pause_ms(100), ProgramEnd);
  EXPECT_THROW(kb.inkey_wait(0), ProgramEnd);
}

}  // namespace
}  // namespace reelix
