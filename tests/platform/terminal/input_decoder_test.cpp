#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace reelix {
namespace {

// Every key code the bytes decode to, mouse reports left out.
std::vector<int> keys_of(InputDecoder& d) {
  std::vector<int> keys;
  while (std::optional<TerminalInput> in = d.next()) {
    EXPECT_EQ(in->kind, TerminalInput::Kind::key);
    keys.push_back(in->key);
  }
  return keys;
}

std::vector<int> keys_of(std::string_view bytes) {
  InputDecoder d(true);
  d.feed(bytes);
  EXPECT_FALSE(d.incomplete()) << "the bytes end in the middle of a sequence";
  return keys_of(d);
}

struct Sent {
  const char* bytes;
  int code;
};

TEST(InputDecoder, EditingAndFunctionKeysInEveryCommonForm) {
  const Sent cases[] = {
      // xterm: cursor keys in CSI (normal) and SS3 (keypad transmit) form.
      {"\x1b[A", key::up},
      {"\x1bOA", key::up},
      {"\x1b[B", key::down},
      {"\x1bOB", key::down},
      {"\x1b[C", key::right},
      {"\x1bOC", key::right},
      {"\x1b[D", key::left},
      {"\x1bOD", key::left},
      {"\x1b[H", key::home},
      {"\x1bOH", key::home},
      {"\x1b[F", key::end},
      {"\x1bOF", key::end},
      {"\x1bOP", key::f1},
      {"\x1bOQ", key::f(2)},
      {"\x1bOR", key::f(3)},
      {"\x1bOS", key::f(4)},
      {"\x1b[Z", key::shift_tab},
      // vt220, rxvt, tmux and the linux console: ESC [ n ~.
      {"\x1b[1~", key::home},
      {"\x1b[2~", key::ins},
      {"\x1b[3~", key::del},
      {"\x1b[4~", key::end},
      {"\x1b[5~", key::pgup},
      {"\x1b[6~", key::pgdn},
      {"\x1b[7~", key::home},
      {"\x1b[8~", key::end},
      {"\x1b[11~", key::f1},
      {"\x1b[12~", key::f(2)},
      {"\x1b[15~", key::f(5)},
      {"\x1b[17~", key::f(6)},
      {"\x1b[21~", key::f(10)},
      // The linux console's F1 - F5.
      {"\x1b[[A", key::f1},
      {"\x1b[[B", key::f(2)},
      {"\x1b[[E", key::f(5)},
      // xterm's modifier parameter: 5 is Ctrl, 1 none.
      {"\x1b[1;5H", key::ctrl_home},
      {"\x1b[1;5F", key::ctrl_end},
      {"\x1b[1;5D", key::ctrl_left},
      {"\x1b[1;5C", key::ctrl_right},
      {"\x1b[5;5~", key::ctrl_pgup},
      {"\x1b[6;5~", key::ctrl_pgdn},
      {"\x1b[1;5~", key::ctrl_home},
      {"\x1b[4;5~", key::ctrl_end},
      {"\x1b[1;1H", key::home},
      {"\x1bO5H", key::ctrl_home},  // older xterms
      // rxvt: ^ for Ctrl, and SS3 c / d for Ctrl+Right / Ctrl+Left.
      {"\x1b[7^", key::ctrl_home},
      {"\x1b[8^", key::ctrl_end},
      {"\x1b[5^", key::ctrl_pgup},
      {"\x1b[6^", key::ctrl_pgdn},
      {"\x1bOd", key::ctrl_left},
      {"\x1bOc", key::ctrl_right},
      // Ctrl+Enter where the terminal tells it from Enter (CSI u, modifyOtherKeys).
      {"\x1b[13;5u", key::ctrl_enter},
      {"\x1b[27;5;13~", key::ctrl_enter},
      {"\x1b[9;2u", key::shift_tab},
      {"\x1b[97:65;5u", key::ctrl('A')},  // kitty, with a sub-parameter
      // The numeric keypad in application mode types what it is labelled with.
      {"\x1bOM", key::enter},
      {"\x1bOp", '0'},
      {"\x1bOy", '9'},
      {"\x1bOk", '+'},
      {"\x1bOo", '/'},
  };
  for (const Sent& s : cases) EXPECT_EQ(keys_of(s.bytes), std::vector<int>{s.code}) << s.bytes + 1;
}

TEST(InputDecoder, SequencesWithoutACodeAreDroppedWhole) {
  const char* unknown[] = {
      "\x1b[23~",   // F11
      "\x1b[24~",   // F12
      "\x1b[11^",   // rxvt Ctrl+F1
      "\x1b[1;2P",  // Shift+F1
      "\x1b[1;3H",  // Alt+Home
      "\x1b[1;6H",  // Ctrl+Shift+Home
      "\x1b[1;5A",  // Ctrl+Up
      "\x1b[1;2A",  // Shift+Up
      "\x1b[3;3~",  // Alt+Del
      "\x1bO2R",    // Shift+F3, older xterms
      "\x1b[a",     // rxvt Shift+Up
      "\x1bOa",     // rxvt Ctrl+Up
      "\x1b[2$",    // rxvt Shift+Ins
      "\x1b[E",     // the keypad's centre
      "\x1bOE",
      "\x1b[I",  // focus in and out
      "\x1b[O",
      "\x1b[200~",  // the marks around pasted text
      "\x1b[201~",
      "\x1b[99~",        // numbers no key has
      "\x1b[>0;276;0c",  // terminal replies
      "\x1b[?1;2c",
      "\x1b[12;40R",
      "\x1b[ q",  // an intermediate byte
      "\x1b[1;2;3;4;5;6H",
      "\x1b[97;3u",  // Alt+a in the CSI u form
      "\x1b[[F",
  };
  std::string all;
  for (const char* u : unknown) {
    EXPECT_EQ(keys_of(std::string(u) + "x"), std::vector<int>{'x'}) << u + 1;
    all += u;
  }
  // Back to back, as a flood arrives: only the key after them.
  EXPECT_EQ(keys_of(all + "x"), std::vector<int>{'x'});
}

TEST(InputDecoder, ALoneEscIsEscOnceItsDelayIsOver) {
  InputDecoder d(true);
  d.feed("\x1b");
  EXPECT_TRUE(d.incomplete());
  EXPECT_EQ(d.next(), std::nullopt);
  d.expire();
  EXPECT_FALSE(d.incomplete());
  EXPECT_EQ(keys_of(d), std::vector<int>{key::esc});

  // Esc and then a key that starts no sequence (how Alt+key arrives): both count.
  EXPECT_EQ(keys_of("\x1b"
                    "a"),
            (std::vector<int>{key::esc, 'a'}));
  d.feed("\x1b\x1b");
  d.expire();
  EXPECT_EQ(keys_of(d), (std::vector<int>{key::esc, key::esc}));

  // A sequence that arrives a byte at a time is one key.
  for (char c : std::string("\x1b[1;5H")) d.feed(std::string_view(&c, 1));
  EXPECT_EQ(keys_of(d), std::vector<int>{key::ctrl_home});

  // One cut off by its delay, by a control or by the next sequence is dropped.
  d.feed("\x1b[1");
  EXPECT_TRUE(d.incomplete());
  d.expire();
  EXPECT_EQ(keys_of(d), std::vector<int>{});
  EXPECT_EQ(keys_of("\x1b[1\r"), std::vector<int>{key::enter});
  EXPECT_EQ(keys_of("\x1b[1\x1b[4~"), std::vector<int>{key::end});
  EXPECT_EQ(keys_of("\x1bO\x7f"), std::vector<int>{key::backspace});
}

TEST(InputDecoder, Characters) {
  const Sent cases[] = {
      {"\r", 13},         {"\n", 10},
      {"\t", 9},          {"\x7f", 8},
      {"\x08", 8},        {"\x03", 3},
      {"\x01", 1},        {"\x1a", 26},
      {" ", 32},          {"a", 97},
      {"~", 126},         {"\xc3\xa9", 0x82},
      {"\xc2\xa2", 0x9B}, {"\xe2\x96\x91", 0xB0},
  };
  for (const Sent& s : cases) EXPECT_EQ(keys_of(s.bytes), std::vector<int>{s.code}) << s.code;
  EXPECT_EQ(keys_of(std::string_view("\0", 1)), std::vector<int>{});  // 0 is "no key"
  // A glyph of the control range, and characters the code page lacks, come as the
  // Unicode character for the input to find a stand-in for; never as a control key.
  EXPECT_EQ(keys_of("\xe2\x98\xba"), std::vector<int>{key::unicode(U'\u263A')});
  EXPECT_EQ(keys_of("\xe2\x82\xac"), std::vector<int>{key::unicode(U'\u20AC')});
  EXPECT_EQ(keys_of("\xc5\x9e\xf0\x9f\x98\x80"),
            (std::vector<int>{key::unicode(U'\u015E'), key::unicode(U'\U0001F600')}));
  // Overlong forms and surrogates are no character.
  EXPECT_EQ(keys_of("\xc0\xaf\xe0\x80\xaf\xed\xa0\x80"
                    "a"),
            std::vector<int>{'a'});
  EXPECT_EQ(keys_of("\x80"
                    "a"),
            std::vector<int>{'a'});  // a stray continuation byte
  EXPECT_EQ(keys_of("\xc3"
                    "a"),
            std::vector<int>{'a'});  // a character cut short
}

std::vector<MouseReport> mouse_of(std::string_view bytes) {
  InputDecoder d(true);
  d.feed(bytes);
  std::vector<MouseReport> reports;
  while (std::optional<TerminalInput> in = d.next()) {
    EXPECT_EQ(in->kind, TerminalInput::Kind::mouse);
    reports.push_back(in->mouse);
  }
  return reports;
}

// X10's fields: the button and the 1-based column and row, each + 32, as raw bytes.
std::string x10(int button, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + button) + static_cast<char>(32 + col) +
         static_cast<char>(32 + row);
}

TEST(InputDecoder, MouseReportsInSgrAndX10) {
  using A = MouseReport::Action;
  using Reports = std::vector<MouseReport>;
  // SGR (1006): button ; column ; row, from 1; M pressed, m released.
  EXPECT_EQ(mouse_of("\x1b[<0;13;6M"), (Reports{MouseReport{A::press, 1, 5, 12}}));
  EXPECT_EQ(mouse_of("\x1b[<0;13;6m"), (Reports{MouseReport{A::release, 1, 5, 12}}));
  EXPECT_EQ(mouse_of("\x1b[<2;80;25M"), (Reports{MouseReport{A::press, 3, 24, 79}}));
  EXPECT_EQ(mouse_of("\x1b[<1;2;3M"), (Reports{MouseReport{A::press, 2, 2, 1}}));
  EXPECT_EQ(mouse_of("\x1b[<35;21;8M"), (Reports{MouseReport{A::motion, 0, 7, 20}}));
  EXPECT_EQ(mouse_of("\x1b[<32;21;8M"), (Reports{MouseReport{A::motion, 0, 7, 20}}));  // a drag
  EXPECT_EQ(mouse_of("\x1b[<64;5;5M"), (Reports{MouseReport{A::motion, 0, 4, 4}}));    // the wheel
  EXPECT_EQ(mouse_of("\x1b[<16;13;6M"), (Reports{MouseReport{A::press, 1, 5, 12}}));   // with Ctrl
  // X10 (1000): a release does not say which button.
  EXPECT_EQ(mouse_of(x10(0, 13, 6)), (Reports{MouseReport{A::press, 1, 5, 12}}));
  EXPECT_EQ(mouse_of(x10(3, 13, 6)), (Reports{MouseReport{A::release, 0, 5, 12}}));
  EXPECT_EQ(mouse_of(x10(2, 1, 1)), (Reports{MouseReport{A::press, 3, 0, 0}}));
  EXPECT_EQ(mouse_of(x10(35, 21, 8)), (Reports{MouseReport{A::motion, 0, 7, 20}}));
  // Past column 95 the bytes are above 0x7F: raw bytes, not UTF-8.
  EXPECT_EQ(mouse_of(x10(0, 121, 40)), (Reports{MouseReport{A::press, 1, 39, 120}}));
  // A position the encoding cannot hold is no report.
  EXPECT_EQ(mouse_of(std::string("\x1b[M") + ' ' + '\0' + '!'), Reports{});
}

TEST(InputDecoder, NonUtf8LocaleTakesBytesAsTheirCharacters) {
  // In the C locale the upper half is no character at all; ASCII is unchanged.
  InputDecoder d(false);
  d.feed("a\xe9\x1b[4~");
  EXPECT_EQ(keys_of(d), (std::vector<int>{'a', key::end}));
}

}  // namespace
}  // namespace reelix
