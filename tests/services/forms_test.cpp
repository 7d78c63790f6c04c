/*
 * Plays scripted keys into form reads and checks what ends up in the variables, on the screen and
 * in the keyboard. A test queues its keys, places inputs over its own strings or over table
 * fields, and then calls read, which takes keys until one ends it and writes the edited text back.
 * Settings, colours, hooks and key bindings live in the shared runtime, so they have to be set
 * before the read that depends on them. Hot-key procedures run in the middle of a read, and the
 * tests use them both as the subject and as a way to look inside it.
 */
#include "services/forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_keys.h"
#include "platform/key_codes.h"
#include "platform/typed_key.h"
#include "services/hot_key_procs.h"
#include "services/settings.h"
#include "storage/fault.h"
#include "storage/text.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

using testing::HeadlessRuntime;
using testing::keys;

// Stored values keep the full width of their input, so expected texts are filled with blanks to
// that width. A text longer than w would be cut by the same resize.
std::string pad(std::string s, std::size_t w) {
  s.resize(w, ' ');
  return s;
}

// A fresh run with the program's settings (confirm on, Esc off, no bell).
struct FormRun : HeadlessRuntime {
  // Runs in the constructor so that a test can change single settings afterwards without having
  // them overwritten.
  FormRun() { apply_global_settings(rt); }
  // Only queues the keys; nothing acts on them until a read asks for them. Successive calls add to
  // the same queue, so keys must be queued in the order the reads will take them.
  void script(const std::vector<int>& codes) {
    for (int c : codes) console().key(c);
  }
  // Keys the read left: the keyboard may already hold them, so they are read out.
  std::size_t unread() {
    // Counting uses the keys up: inkey gives 0 once nothing is left, so a second call would return
    // 0. Call it once, after the last read.
    std::size_t n = 0;
    while (rt.keyboard.inkey() != 0) ++n;
    return n;
  }
};

// One read of one input. The length of start sets the width when picture is empty, so its trailing
// blanks matter: "abc   " is a six-column input holding three letters.
struct OneInputCase {
  const char* what;
  std::string start;
  std::string picture;
  std::vector<int> keys;
  std::string stored;
  std::size_t unread;  // keys left after the read ended
};

// Each case gets its own FormRun, so insert mode, leftover keys and bindings from one case cannot
// reach the next. The variable is handed to get and compared after read, which shows that the edit
// lands in the caller's own string.
void run_one_input(const OneInputCase& c) {
  SCOPED_TRACE(c.what);
  FormRun run;
  run.script(c.keys);
  std::string value = c.start;
  run.rt.forms.get(run.rt, {5, 10}, value, "name", c.picture);
  run.rt.forms.read(run.rt);
  EXPECT_EQ(value, c.stored);
  EXPECT_EQ(run.unread(), c.unread);
}

// Exit keys are followed by one more key in the script, and the unread count of 1 proves that the
// read stopped there. Where a key should do nothing, an X typed after it shows by its position
// that the cursor did not move and that the read went on.
TEST(FormKeys, EditingAndEndingARead) {
  const std::string abc = "abc   ";
  // The words start at offsets 0, 3 and 6, with two blanks at the end. Three presses of Ctrl+Right
  // therefore reach 6 and stay there, so X replaces the e of "ef".
  const std::string words = "ab cd ef  ";
  const OneInputCase cases[] = {
      {"Enter ends the read", abc, "", keys({key::enter, "x"}), abc, 1},
      {"typing overwrites from the start", abc, "", keys({"xy", key::enter}), "xyc   ", 0},
      {"Right moves on", abc, "", keys({key::right, "Z", key::enter}), "aZc   ", 0},
      {"Left stops at the start", abc, "", keys({key::left, "Z", key::enter}), "Zbc   ", 0},
      {"End goes behind the text", abc, "", keys({key::end, "d", key::enter}), "abcd  ", 0},
      {"Home goes to the start", abc, "",
       keys({key::right, key::right, key::home, "X", key::enter}), "Xbc   ", 0},
      {"Ins inserts", abc, "", keys({key::ins, "Z", key::enter}), "Zabc  ", 0},
      {"Ins twice overwrites again", abc, "", keys({key::ins, key::ctrl('V'), "Z", key::enter}),
       "Zbc   ", 0},
      {"an insert that would push a character out is refused", "abcdef", "",
       keys({key::ins, "Z", key::enter}), "abcdef", 0},
      {"Backspace removes the character before the cursor", abc, "",
       keys({key::end, key::backspace, key::enter}), "ab    ", 0},
      {"Backspace at the start does nothing", abc, "", keys({key::backspace, key::enter}), abc, 0},
      {"Del removes the character under the cursor", abc, "", keys({key::del, key::enter}),
       "bc    ", 0},
      {"Ctrl+Y clears to the end", abc, "", keys({key::right, key::ctrl('Y'), key::enter}),
       "a     ", 0},
      {"Ctrl+T deletes a word and the blanks after it", words, "",
       keys({key::ctrl('T'), key::enter}), "cd ef     ", 0},
      {"Ctrl+T inside a word deletes its rest", words, "",
       keys({key::right, key::ctrl('T'), key::enter}), "acd ef    ", 0},
      {"Ctrl+Right goes to the next word", words, "", keys({key::ctrl_right, "X", key::enter}),
       "ab Xd ef  ", 0},
      {"Ctrl+Right on the last word stays", words, "",
       keys({key::ctrl_right, key::ctrl_right, key::ctrl_right, "X", key::enter}), "ab cd Xf  ", 0},
      {"Ctrl+Left goes to the start of the word before", words, "",
       keys({key::end, key::ctrl_left, "X", key::enter}), "ab cd Xf  ", 0},
      {"Ctrl+U undoes the edits", abc, "", keys({"xyz", key::ctrl('U'), key::enter}), abc, 0},
      {"after Ctrl+U typing starts at the front again", abc, "",
       keys({"xyz", key::ctrl('U'), "q", key::enter}), "qbc   ", 0},
      {"Up does nothing in a read of one input", abc, "", keys({key::up, "X", key::enter}),
       "Xbc   ", 0},
      {"Down does nothing in a read of one input", abc, "", keys({key::down, "X", key::enter}),
       "Xbc   ", 0},
      {"Ctrl+Enter does nothing in a read of one input", abc, "",
       keys({key::ctrl_enter, "X", key::enter}), "Xbc   ", 0},
      {"Ctrl+Home on the first input stays", abc, "", keys({key::ctrl_home, "X", key::enter}),
       "Xbc   ", 0},
      {"PgUp ends the read, storing", abc, "", keys({"X", key::pgup, "Y"}), "Xbc   ", 1},
      {"PgDn ends the read, storing", abc, "", keys({"X", key::pgdn, "Y"}), "Xbc   ", 1},
      {"Ctrl+W ends the read, storing", abc, "", keys({"X", key::ctrl('W'), "Y"}), "Xbc   ", 1},
      {"Esc is ignored", abc, "", keys({key::esc, "X", key::enter}), "Xbc   ", 0},
      {"Tab is ignored", abc, "", keys({key::tab, "X", key::enter}), "Xbc   ", 0},
      {"Shift+Tab is ignored", abc, "", keys({key::shift_tab, "X", key::enter}), "Xbc   ", 0},
      {"Ctrl+PgUp and Ctrl+PgDn are ignored", abc, "",
       keys({key::ctrl_pgup, key::ctrl_pgdn, "X", key::enter}), "Xbc   ", 0},
      {"F1 without help does nothing", abc, "", keys({key::f1, "X", key::enter}), "Xbc   ", 0},
  };
  for (const OneInputCase& c : cases) run_one_input(c);
}

TEST(FormKeys, Pictures) {
  // The picture shapes the starting text as well as the keys. With "X!XX", "abc " is first taken
  // in as "aBc "; inserting z gives "zaBc", and the a now under the ! becomes A, hence "zABc". In
  // "ab" without a picture, End has no free column to go to and stays on the b, which x then
  // replaces.
  const OneInputCase cases[] = {
      {"9 takes digits only", "    ", "9999", keys({"1a2 3", key::enter}), "123 ", 0},
      {"! turns letters into upper case", "     ", "!!!!!", keys({"pg-1x", key::enter}), "PG-1X",
       0},
      {"X takes any character", "   ", "XXX", keys({"a9!", key::enter}), "a9!", 0},
      {"a mixed picture applies per position", "    ", "!XXX", keys({"dram", key::enter}), "Dram",
       0},
      {"Del moves a letter into a ! position: it is stored in upper case", "Drama     ",
       "!XXXXXXXXX", keys({key::del, key::enter}), "Rama      ", 0},
      {"Backspace does the same", "Drama     ", "!XXXXXXXXX",
       keys({key::right, key::backspace, key::enter}), "Rama      ", 0},
      {"an insert moves a letter into a ! position", "abc ", "X!XX",
       keys({key::ins, "z", key::enter}), "zABc", 0},
      {"a picture wider than its variable widens it", "ab", "XXXX",
       keys({key::end, "cd", key::enter}), "abcd", 0},
      {"a picture narrower than its variable keeps the rest", "abcdef", "XX",
       keys({"xy", key::enter}), "xycdef", 0},
      {"without a picture the input is as wide as its variable", "ab", "",
       keys({key::end, "x", key::enter}), "ax", 0},
  };
  for (const OneInputCase& c : cases) run_one_input(c);
}

TEST(FormConfirm, TypingPastTheEndKeepsWhatWasTypedWhenConfirmIsOn) {
  // The cursor stays on the last position; keys past the end ring and are dropped until
  // the cursor is moved there on purpose.
  const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12345678";
  // The alphabet has 34 characters, so its last four are dropped by the 30-column title. Dropped
  // keys are still consumed, which is why the unread counts are 0. After "wxy" the last position
  // is filled and locked; Left and Right, or Del, unlock it, and q then lands in the third column.
  const OneInputCase cases[] = {
      {"one key past the end", "abc", "", keys({"wxyz", key::enter}), "wxy", 0},
      {"a title typed past its 30 columns", std::string(30, ' '), "", keys({alphabet, key::enter}),
       std::string(alphabet, 30), 0},
      {"a tape ID typed past its 6 columns", "      ", "!!!!!!", keys({"A12345X", key::enter}),
       "A12345", 0},
      {"a key after moving onto the last position replaces it", "abc", "",
       keys({"wxyz", key::left, key::right, "q", key::enter}), "wxq", 0},
      {"an edit frees the last position again", "abc", "", keys({"wxy", key::del, "q", key::enter}),
       "wxq", 0},
  };
  for (const OneInputCase& c : cases) run_one_input(c);
}

// A paste types into the input being edited as typing would: over the text from the
// cursor, what passes the input's end dropped (confirm on), a pasted hot key's letter
// typed and not run, and the read goes on in the same input.
TEST(FormPaste, APasteIsTypedIntoTheInputBeingEdited) {
  FormRun run;
  int runs = 0;
  // With q bound, a typed q would run this procedure. The count must stay at 0, which tells pasted
  // characters from keys that were pressed.
  run.rt.keyboard.bind('q', "NOTHING",
                       [&runs](Runtime&, const std::string&, int, const std::string&) { ++runs; });
  // Right puts the cursor on offset 1, leaving nine columns for the fifteen pasted characters:
  // "quick bro" fits and the rest is dropped. The X typed afterwards is dropped too instead of
  // spilling into b. The first Enter moves to b and the second ends the read.
  run.console().key(key::right).paste("quick brown fox").text("X").key(key::enter);
  run.console().key(key::enter);
  std::string a = "0123456789", b = "bb";
  run.rt.forms.get(run.rt, {5, 10}, a, "a");
  run.rt.forms.get(run.rt, {6, 10}, b, "b");
  run.rt.forms.read(run.rt);
  EXPECT_EQ(a, "0quick bro");
  EXPECT_EQ(b, "bb");
  EXPECT_EQ(runs, 0);
}

TEST(FormConfirm, TypingPastTheEndLeavesWhenConfirmIsOff) {
  FormRun run;
  // The fixture turns confirm on, so this has to come after its construction. Filling both columns
  // of a with x and y now moves on without Enter, z goes into b, and the single Enter ends the
  // read there, leaving q.
  run.rt.settings.confirm = false;
  run.script(keys({"xyz", key::enter, "q"}));
  std::string a = "ab", b = "cd";
  run.rt.forms.get(run.rt, {5, 10}, a, "a");
  run.rt.forms.get(run.rt, {6, 10}, b, "b");
  run.rt.forms.read(run.rt);
  EXPECT_EQ(a, "xy");
  EXPECT_EQ(b, "zd");
  EXPECT_EQ(run.unread(), 1U);
}

// Both inputs start full, with three equal letters each, so a changed character shows which input
// was current and at what offset.
struct TwoInputCase {
  const char* what;
  std::vector<int> keys;
  std::string a, b;
  std::size_t unread;
};

TEST(FormKeys, MovingBetweenInputs) {
  // In the case with Up, leaving b stores "2bb" and a reopens with "1aa"; End stays on its last
  // column because the text fills it, so 3 gives "1a3". Two Enters are then needed, one to pass
  // through b again and one to end the read.
  const TwoInputCase cases[] = {
      {"Enter moves on; leaving the last ends the read", keys({"1", key::enter, "2", key::enter}),
       "1aa", "2bb", 0},
      {"Up goes back and the first shows what was stored",
       keys({"1", key::enter, "2", key::up, key::end, "3", key::enter, key::enter}), "1a3", "2bb",
       0},
      {"Up on the first input does nothing", keys({key::up, "1", key::enter, key::enter}), "1aa",
       "bbb", 0},
      {"Down and Ctrl+Enter move on", keys({key::down, "2", key::ctrl_enter, key::enter}), "aaa",
       "2bb", 0},
      {"Down on the last input does nothing", keys({key::enter, key::down, "2", key::enter}), "aaa",
       "2bb", 0},
      {"PgDn ends the read at once, storing the current input", keys({"1", key::pgdn, "x"}), "1aa",
       "bbb", 1},
      {"Ctrl+Home goes back to the first",
       keys({key::enter, "2", key::ctrl_home, "1", key::enter, key::enter}), "1aa", "2bb", 0},
  };
  for (const TwoInputCase& c : cases) {
    SCOPED_TRACE(c.what);
    FormRun run;
    run.script(c.keys);
    std::string a = "aaa", b = "bbb";
    // Placing a before b makes it the first input of the read; the moves in the cases depend on
    // that order.
    run.rt.forms.get(run.rt, {5, 10}, a, "a");
    run.rt.forms.get(run.rt, {6, 10}, b, "b");
    run.rt.forms.read(run.rt);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
    EXPECT_EQ(run.unread(), c.unread);
  }
}

// Giving up covers the current input alone: the 1 was stored when Enter left a, while the 2 typed
// into b is thrown away. The x left unread shows that Esc also ended the read.
TEST(FormKeys, EscWithEscapeOnGivesUpTheCurrentInput) {
  FormRun run;
  run.rt.settings.escape = true;
  run.script(keys({"1", key::enter, "2", key::esc, "x"}));
  std::string a = "aaa", b = "bbb";
  run.rt.forms.get(run.rt, {5, 10}, a, "a");
  run.rt.forms.get(run.rt, {6, 10}, b, "b");
  run.rt.forms.read(run.rt);
  EXPECT_EQ(a, "1aa");
  EXPECT_EQ(b, "bbb");
  EXPECT_EQ(run.unread(), 1U);
}

TEST(FormDisplay, PlacedInputsShowInTheEnhancedColourThroughThePicture) {
  FormRun run;
  // The two pairs differ so that the attribute tells which was used: enhanced red on white is 7 x
  // 16 + 4 = 0x74, standard white on blue is 0x17.
  run.rt.screen.set_colour({{code::W, code::B}, {code::R, code::W}});
  std::string type = "drama";
  // Fractions in a position are cut, not rounded: 9.7 and 28.5 give row 9, column 28. The picture
  // is five wide, so the cursor ends at 33. Only the display goes through the picture here; the
  // variable still holds "drama" after the input is dropped.
  run.rt.forms.get(run.rt, {9.7, 28.5}, type, "type", "!XXXX");
  EXPECT_EQ(run.text(9, 28, 33), "Drama ");
  EXPECT_EQ(run.attr(9, 28), 0x74);
  EXPECT_EQ(run.attr(9, 33), 0x07);  // nothing written past the input
  EXPECT_EQ(run.rt.screen.col(), 33);
  run.rt.forms.clear();
  EXPECT_TRUE(run.rt.forms.empty());
  EXPECT_EQ(type, "drama");

  // With intensity off, an input is drawn in the standard colour, hence 0x17 where the first one
  // had 0x74.
  run.rt.settings.intensity = false;
  run.rt.forms.get(run.rt, {10, 28}, type, "type");
  EXPECT_EQ(run.attr(10, 28), 0x17);
  run.rt.forms.clear();
}

// The label is eight characters from column 20, so the first input starts at 28.
TEST(FormDisplay, AnInputAfterTheTextJustWrittenStartsAtTheCursor) {
  FormRun run;
  std::string titl(30, ' ');
  run.rt.screen.say(9, 20, "Title : ");
  run.rt.forms.get_after(run.rt, titl, "titl", std::string(30, 'X'));
  run.rt.forms.clear();
  // Brings the cursor back from behind the first input to column 29. The second input must start
  // there, which shows that the position comes from the cursor and not from the last input placed.
  run.rt.screen.say(9, 28, "*");
  run.rt.forms.get_after(run.rt, titl, "titl");
  EXPECT_EQ(run.text(9, 20, 29), "Title : * ");
  EXPECT_EQ(run.attr(9, 29), run.rt.screen.enhanced());
  run.rt.forms.clear();
}

// Placed in red on cyan (0x34), the input must end up blue on cyan, 3 x 16 + 1 = 0x31, because the
// read draws it again. A colour set between get and read therefore counts.
TEST(FormDisplay, TheReadRedrawsInTheColourCurrentAtTheRead) {
  FormRun run;
  run.rt.screen.set_colour({code::R, code::BG});
  std::string titl = "   ";
  run.rt.forms.get(run.rt, {9, 28}, titl, "titl");
  run.rt.screen.set_colour({code::B, code::BG});
  run.script(keys({"x", key::enter}));
  run.rt.forms.read(run.rt);
  EXPECT_EQ(run.text(9, 28, 30), "x  ");
  EXPECT_EQ(run.attr(9, 28), 0x31);
}

// Hot keys run with the read waiting: a probe key records what the read shows.
struct Probe {
  // Starting values that no screen position has, so a probe whose key never ran fails the
  // comparison.
  int row = -1, col = -1;
  std::string shown, active;
};

// The procedure keeps a reference to the probe, so the probe must outlive every read in which the
// key may be pressed. Columns first to last are both included, as in text().
void bind_probe(Runtime& rt, int code, Probe& probe, int row, int first, int last) {
  rt.keyboard.bind(
      code, "PROBE",
      [&probe, row, first, last](Runtime& r, const std::string&, int, const std::string&) {
        probe.row = r.screen.row();
        probe.col = r.screen.col();
        probe.shown = r.screen.video().text(row, first, last);
        probe.active = r.forms.active_variable();
      });
}

// The y is typed after the procedure has switched to red on cyan, so it would come out as 0x34 if
// the read did not go back to its own colour. The current colour is put back as well, not just the
// input's cells.
TEST(FormHotKeys, AProcedureDrawingInAnotherColourLeavesTheInputInTheReadsColour) {
  FormRun run;
  std::string titl = "   ";
  run.rt.screen.set_colour({code::W, code::B});
  run.rt.forms.get(run.rt, {9, 28}, titl, "titl");
  run.rt.keyboard.bind(key::f(10), "POPDBF",
                       [](Runtime& r, const std::string&, int, const std::string&) {
                         r.screen.set_colour({code::R, code::BG});
                         r.screen.say(0, 0, "list");
                       });
  run.script(keys({"x", key::f(10), "y", key::enter}));
  run.rt.forms.read(run.rt);
  EXPECT_EQ(run.text(9, 28, 30), "xy ");
  for (int col = 28; col <= 30; ++col) EXPECT_EQ(run.attr(9, col), 0x17) << col;
  EXPECT_EQ(run.attr(0, 0), 0x34) << "the procedure drew in its own colour";
  EXPECT_EQ(run.rt.screen.colour(), (Colour{code::W, code::B}));
}

TEST(FormHotKeys, AProcedureStoringIntoTheActiveVariableIsShownAndEditingGoesOn) {
  FormRun run;
  std::string titl(30, ' ');
  std::string caller, variable, seen;
  int line = -1;
  run.rt.keyboard.bind(key::f(10), "POPDBF",
                       [&](Runtime& r, const std::string& c, int l, const std::string& v) {
                         caller = c;
                         line = l;
                         variable = v;
                         // The active value is read before it is replaced, so seen holds the
                         // unfinished "STAR", which has not yet been left with an exit key.
                         seen = r.forms.active_value();
                         r.forms.assign_active(pad("Star Wars", 30));
                       });
  Probe probe;
  bind_probe(run.rt, key::ctrl('K'), probe, 9, 28, 57);
  // The second hot key looks at the screen between the assignment and Enter, while the input is
  // still active. Four letters typed from column 28 leave the cursor at 32, and assigning a longer
  // text must not move it.
  run.script(keys({"STAR", key::f(10), key::ctrl('K'), key::enter}));
  {
    // Names the procedure that hot keys are told called them. It has to be alive during the read,
    // which is why the read stands inside this block. The variable's name is passed on in upper
    // case, "titl" as "TITL".
    Proc proc(run.rt.procs, "GET_TITL");
    run.rt.screen.say(9, 20, "Title : ");
    run.rt.forms.get_after(run.rt, titl, "titl", std::string(30, 'X'));
    run.rt.forms.read(run.rt);
  }
  EXPECT_EQ(caller, "GET_TITL");
  EXPECT_EQ(line, 0);
  EXPECT_EQ(variable, "TITL");
  EXPECT_EQ(seen, pad("STAR", 30));  // what was typed reaches the procedure
  EXPECT_EQ(probe.shown, pad("Star Wars", 30));
  EXPECT_EQ(probe.row, 9);
  EXPECT_EQ(probe.col, 32);  // still in the input, where editing was
  EXPECT_EQ(probe.active, "TITL");
  EXPECT_EQ(titl, pad("Star Wars", 30));
  EXPECT_EQ(run.unread(), 0U);
  EXPECT_EQ(run.rt.forms.active_variable(), "");
  // Outside a read the name is merely empty, but asking for the value is a fault, so a procedure
  // that may run at other times must look at the name first.
  EXPECT_THROW(run.rt.forms.active_value(), RuntimeFault);
}

TEST(FormHotKeys, BoundKeysAreConsumedAndTypedTextSurvivesThem) {
  FormRun run;
  int runs = 0;
  run.rt.keyboard.bind('q', "NOTHING",
                       [&runs](Runtime&, const std::string&, int, const std::string&) { ++runs; });
  // Down is pressed while the cursor keys are halted. Neither it nor the bound q may type a
  // character or move the cursor, so X and Y end up side by side.
  const HaltedCursorKeys halted(run.rt.keyboard);
  run.script(keys({"X", 'q', key::down, "Y", key::enter}));
  std::string value = "abc";
  run.rt.forms.get(run.rt, {5, 10}, value, "value");
  run.rt.forms.read(run.rt);
  EXPECT_EQ(value, "XYc");
  EXPECT_EQ(runs, 1);
}

// Esc is off as an exit key in these settings, so the binding alone ends the read. Unlike Esc with
// escape on, this way out stores the text.
TEST(FormHotKeys, BYEBYEOnEscEndsTheReadWithTheTextTyped) {
  FormRun run;
  run.rt.keyboard.bind(key::esc, "BYEBYE", BYEBYE);
  run.script(keys({"ab", key::esc, "z"}));
  std::string titl(5, ' ');
  run.rt.forms.get(run.rt, {9, 28}, titl, "titl");
  run.rt.forms.read(run.rt);
  EXPECT_EQ(titl, "ab   ");
  EXPECT_EQ(run.unread(), 1U);
}

TEST(FormHotKeys, F1GoesToHelpUnlessBoundOtherwise) {
  FormRun run;
  std::vector<std::string> calls;
  // Records the three arguments as one string, so a single comparison covers the caller, the line
  // and the topic. The topic is the input's variable name in upper case.
  run.rt.hooks.help = [&calls](Runtime&, const std::string& caller, int line,
                               const std::string& topic) {
    calls.push_back(caller + "," + std::to_string(line) + "," + topic);
  };
  run.script(keys({key::f1, key::enter}));
  std::string minutes = "    ";
  {
    Proc proc(run.rt.procs, "GETFIELD");
    run.rt.forms.get(run.rt, {14, 67}, minutes, "minutes", "9999");
    run.rt.forms.read(run.rt);
  }
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0], "GETFIELD,0,MINUTES");

  int own = 0;
  // A procedure bound to F1 takes the key before the help hook, so own rises to 1 while calls
  // stays at the one entry from the first read.
  run.rt.keyboard.bind(key::f1, "OWNHELP",
                       [&own](Runtime&, const std::string&, int, const std::string&) { ++own; });
  run.script(keys({key::f1, key::enter}));
  run.rt.forms.get(run.rt, {14, 67}, minutes, "minutes", "9999");
  run.rt.forms.read(run.rt);
  EXPECT_EQ(own, 1);
  EXPECT_EQ(calls.size(), 1U);
}

TEST(FormHotKeys, AProcedureMayReleaseItsOwnKey) {
  FormRun run;
  int runs = 0;
  run.rt.keyboard.bind(key::down, "ONCE",
                       [&runs](Runtime& r, const std::string&, int, const std::string&) {
                         ++runs;
                         // The binding is removed while its own procedure is still running, which
                         // the keyboard has to survive. The second Down then finds no procedure
                         // and has nowhere to move in a read of one input, but it is still
                         // consumed.
                         r.keyboard.release(key::down);
                       });
  run.script(keys({key::down, key::down, key::enter}));
  std::string value = "abc";
  run.rt.forms.get(run.rt, {5, 10}, value, "value");
  run.rt.forms.read(run.rt);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(run.unread(), 0U);
}

TEST(FormHotKeys, AReadInsideAProcedureLeavesTheOuterReadAsItWas) {
  FormRun run;
  std::string outer = "   ", inner = "  ";
  std::string inner_active, after_inner;
  run.rt.keyboard.bind(
      key::ctrl('K'), "NESTED", [&](Runtime& r, const std::string&, int, const std::string&) {
        // Placed while outer is being read, this input must belong to the inner read and not join
        // the waiting one. Both strings are captured by reference and live until the outer read is
        // over.
        r.forms.get(r, {20, 10}, inner, "inner");
        r.keyboard.bind(key::ctrl('L'), "WHO",
                        [&](Runtime& r2, const std::string&, int, const std::string&) {
                          inner_active = r2.forms.active_variable();
                        });
        r.forms.read(r);
        // Taken right after the inner read returns, to show that the outer input is active again
        // before the procedure ends.
        after_inner = r.forms.active_variable();
      });
  // The keys are shared out by the nesting: 1 goes to outer, Ctrl+K opens the inner read, Ctrl+L
  // and 2 and the first Enter belong to it, then 3 continues outer at its second column. Hence "2
  // " and "13 ".
  run.script(keys({"1", key::ctrl('K'), key::ctrl('L'), "2", key::enter, "3", key::enter}));
  run.rt.forms.get(run.rt, {5, 10}, outer, "outer");
  run.rt.forms.read(run.rt);
  EXPECT_EQ(inner, "2 ");
  EXPECT_EQ(outer, "13 ");
  EXPECT_EQ(inner_active, "INNER");
  EXPECT_EQ(after_inner, "OUTER");
}

// No exit key may get round a check. Three tries on the blank title are refused and the fourth,
// after A, passes, so the check runs four times and no key is left over.
TEST(FormChecks, AFalseCheckKeepsTheCursorInTheInputWhateverTheExitKey) {
  const int exits[] = {key::enter, key::pgdn, key::pgup, key::ctrl('W'), key::tab};
  for (int exit : exits) {
    SCOPED_TRACE(exit);
    FormRun run;
    std::string title(5, ' ');
    int calls = 0;
    // The check looks at the variable, not at the edit in progress, so the read has to store the
    // text before it asks. If it asked first, the A would not be there yet and the fourth try
    // would fail too.
    const InputCheck not_blank = [&](Runtime&) {
      ++calls;
      return !trim(title).empty();
    };
    // Tab acts through a procedure that pushes Enter, as the record form binds it.
    run.rt.keyboard.bind(key::tab, "TAB",
                         [](Runtime& r, const std::string&, int, const std::string&) {
                           r.keyboard.push_keys("\r");
                         });
    run.script(keys({exit, exit, exit, "A", exit}));
    run.rt.forms.get(run.rt, {7, 21}, title, "title", "XXXXX", not_blank);
    run.rt.forms.read(run.rt);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(title, "A    ");
    EXPECT_EQ(run.unread(), 0U);
  }
}

TEST(FormChecks, AFaultInACheckEndsTheReadAndGivesTheActiveNameBack) {
  FormRun run;
  std::string value = "x";
  run.script(keys({key::enter}));
  // A check that reads the record with no table open.
  run.rt.forms.get(run.rt, {7, 21}, value, "value", "",
                   [](Runtime& r) { return !r.work.read_field("TITLE").empty(); });
  // Caught by hand because both the kind and the text of the fault are compared; FAIL covers the
  // case where the read returns normally.
  try {
    run.rt.forms.read(run.rt);
    FAIL() << "no fault";
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(f.kind, FaultKind::database);
    EXPECT_EQ(f.info, "database required");
  }
  // The name must be cleared on the way out through a fault as well, or the runtime would go on
  // reporting an input that nobody is editing.
  EXPECT_EQ(run.rt.forms.active_variable(), "");
}

TEST(FormFields, AFieldInputNeedsAnOpenTable) {
  FormRun run;
  try {
    run.rt.forms.get_field(run.rt, {7, 21}, "title");
    FAIL() << "no fault";
  } catch (const RuntimeFault& f) {
    EXPECT_EQ(f.kind, FaultKind::database);
    EXPECT_EQ(f.info, "database required");
  }
  // The failed call must leave no input behind, otherwise a later read would stop at it.
  EXPECT_TRUE(run.rt.forms.empty());
}

TEST(FormFields, FieldInputsEditTheCurrentRecord) {
  FormRun run;
  const auto path = run.dir / "T.DAT";
  WorkArea::create_table(path, {{"TITLE", 'C', 10, 0}, {"YEAR", 'C', 4, 0}}, Date{2026, 1, 1});
  run.rt.work.open_table(path);
  run.rt.work.append_blank();
  run.rt.work.store_field("TITLE", "Alien");
  run.rt.work.store_field("YEAR", "1979");

  // One script feeds two reads: 2 and Enter go to the year, B and Enter to the title. Each
  // replaces the first character, giving "2979" and "Blien".
  run.script(keys({"2", key::enter, "B", key::enter}));
  run.rt.forms.get_field(run.rt, {7, 21}, "year", "9999");
  run.rt.forms.read(run.rt);
  EXPECT_EQ(run.rt.work.read_field("YEAR"), "2979");
  run.rt.screen.say(8, 10, "Title:");
  // The label is six characters from column 10, so the input starts at column 16 and takes its ten
  // columns from the field.
  run.rt.forms.get_field_after(run.rt, "title");
  EXPECT_EQ(run.text(8, 16, 25), "Alien     ");  // as wide as the field
  run.rt.forms.read(run.rt);
  EXPECT_EQ(run.rt.work.read_field("TITLE"), "Blien     ");

  // Shown through "!" but left unchanged: the field keeps what it holds.
  run.rt.work.store_field("TITLE", "drama");
  run.script(keys({key::enter}));
  run.rt.forms.get_field(run.rt, {8, 16}, "title", "!XXXXXXXXX");
  EXPECT_EQ(run.text(8, 16, 20), "Drama");
  run.rt.forms.read(run.rt);
  // Enter alone must not write the capital D of the display into the record; the field is compared
  // with its trailing blanks.
  EXPECT_EQ(run.rt.work.read_field("TITLE"), "drama     ");
  run.rt.work.close();
}

TEST(FormFunctionKeys, FunctionKeysTypeTheirTextThroughThePicture) {
  const OneInputCase cases[] = {
      {"F3 types its text", std::string(12, ' '), "", keys({key::f(3), key::enter}), "Star Wars   ",
       0},
      {"F2 with the empty text types nothing", "abc", "", keys({key::f(2), "x", key::enter}), "xbc",
       0},
      {"the picture refuses what it does not take", "    ", "9999", keys({key::f(4), key::enter}),
       "198 ", 0},
  };
  for (const OneInputCase& c : cases) {
    SCOPED_TRACE(c.what);
    FormRun run;
    // Function key texts belong to the keyboard of one run, so they are set again for each case.
    // The text is fed through the picture character by character: "19a8" in "9999" loses its a and
    // leaves "198 ".
    run.rt.keyboard.set_function_key_text(3, "Star Wars");
    run.rt.keyboard.set_function_key_text(4, "19a8");
    run.script(c.keys);
    std::string value = c.start;
    run.rt.forms.get(run.rt, {5, 10}, value, "value", c.picture);
    run.rt.forms.read(run.rt);
    EXPECT_EQ(value, c.stored);
  }
}

// Typed text (or pasted) with characters code page 437 lacks: each is stored as its
// nearest text, through the picture and the input's width like any typed character.
TEST(FormKeys, CharactersThePageLacksTypeTheirNearestText) {
  struct Case {
    const char* what;
    std::string start;
    std::string picture;
    std::vector<int> keys;
    std::string stored;
    int refused;  // refusal beeps
  };
  const Case cases[] = {
      {"letters as their base letter", std::string(10, ' '), "",
       keys({typed_keys("Ayşe Ło"), key::enter}), "Ayse Lo   ", 0},
      {"a letter the page has stays", "    ", "", keys({typed_keys("Éő"), key::enter}),
       "\x90\x94  ", 0},
      {"the ! picture makes the stand-in upper case", "   ", "!!!",
       keys({typed_keys("ışğ"), key::enter}), "ISG", 0},
      {"punctuation, a stand-in of three characters among them", std::string(8, ' '), "",
       keys({typed_keys("“a”–…"), key::enter}), "\"a\"-... ", 0},
      {"a stand-in cut at the end of the input, as typing it would be", "    ", "",
       keys({typed_keys("ab…"), key::enter}), "ab..", 0},
      {"no stand-in: refused and nothing inserted, in insert mode too", "xyz ", "",
       keys({key::ins, typed_keys("日😀"), "a", key::enter}), "axyz", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormRun run;
    int refused = 0;
    run.rt.hooks.refused_character = [&refused](Runtime&) { ++refused; };
    run.script(c.keys);
    std::string value = c.start;
    run.rt.forms.get(run.rt, {5, 10}, value, "name", c.picture);
    run.rt.forms.read(run.rt);
    EXPECT_EQ(value, c.stored);
    EXPECT_EQ(refused, c.refused);
  }
}

TEST(FormRead, DroppedInputsAreNotRead) {
  FormRun run;
  std::string a = "a";
  run.rt.forms.get(run.rt, {5, 10}, a, "a");
  run.rt.forms.clear();
  // With the list empty the read returns at once and leaves the variable alone.
  run.rt.forms.read(run.rt);  // would wait for a key, and the script has none
  EXPECT_EQ(a, "a");
}

// Both settings are switched on before the read.
TEST(FormRead, BellAndScoreboardFollowTheirSettings) {
  FormRun run;
  run.rt.settings.bell = true;
  run.rt.settings.scoreboard = true;
  Probe probe;
  bind_probe(run.rt, key::ctrl('K'), probe, 0, 60, 62);
  // The probe key stands between two presses of Ins, since the mark in columns 60 to 62 of the top
  // row is gone once insert mode is off again. The 1 is accepted silently, so the two bells come
  // from the refused a and from the 2 that fills the last column.
  run.script(keys({"a", key::ins, key::ctrl('K'), key::ins, "12", key::enter}));
  std::string year = "  ";
  run.rt.forms.get(run.rt, {7, 59}, year, "year", "99");
  run.rt.forms.read(run.rt);
  EXPECT_EQ(probe.shown, "Ins");
  EXPECT_EQ(run.text(0, 60, 62), "   ");
  EXPECT_EQ(run.rig.display().bells(), 2);  // "a" refused, "2" filled the input
  EXPECT_EQ(year, "12");
}

}  // namespace
}  // namespace reelix
