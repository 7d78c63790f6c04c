#include "platform/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <iterator>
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

using Time = InputDecoder::Time;
using std::chrono::milliseconds;

std::vector<int> keys_of(std::string_view bytes) {
  InputDecoder d(true);
  d.feed(bytes, Time{});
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
      "\x1b[201~",       // the end of a paste that never began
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
  const Time t0{};
  d.feed("\x1b", t0);
  EXPECT_TRUE(d.incomplete());
  EXPECT_EQ(d.deadline(), t0 + InputDecoder::kEscapeWait);
  d.expire(t0 + InputDecoder::kEscapeWait - milliseconds(1));
  EXPECT_EQ(d.next(), std::nullopt) << "given up before its time";
  d.expire(t0 + InputDecoder::kEscapeWait);
  EXPECT_FALSE(d.incomplete());
  EXPECT_EQ(d.deadline(), std::nullopt);
  EXPECT_EQ(keys_of(d), std::vector<int>{key::esc});

  // Esc and then a key that starts no sequence (how Alt+key arrives): both count.
  EXPECT_EQ(keys_of("\x1b"
                    "a"),
            (std::vector<int>{key::esc, 'a'}));
  d.feed("\x1b\x1b", t0);
  d.expire(t0 + InputDecoder::kEscapeWait);
  EXPECT_EQ(keys_of(d), (std::vector<int>{key::esc, key::esc}));

  // A sequence that arrives a byte at a time is one key.
  for (char c : std::string("\x1b[1;5H")) d.feed(std::string_view(&c, 1), t0);
  EXPECT_EQ(keys_of(d), std::vector<int>{key::ctrl_home});

  // One cut off by its wait, by a control or by the next sequence is dropped.
  d.feed("\x1b[1", t0);
  EXPECT_TRUE(d.incomplete());
  d.expire(t0 + InputDecoder::kSequenceWait);
  EXPECT_EQ(keys_of(d), std::vector<int>{});
  EXPECT_EQ(keys_of("\x1b[1\r"), std::vector<int>{key::enter});
  EXPECT_EQ(keys_of("\x1b[1\x1b[4~"), std::vector<int>{key::end});
  EXPECT_EQ(keys_of("\x1bO\x7f"), std::vector<int>{key::backspace});
}

// Bytes read in pieces `gap` apart, as the terminal reads them: what waits past its
// deadline with nothing read meanwhile is given up before the next piece, and all
// that still waits once a second has passed after the last.
std::vector<TerminalInput> decoded(const std::vector<std::string>& pieces, milliseconds gap) {
  InputDecoder d(true);
  Time t{};
  for (const std::string& piece : pieces) {
    d.expire(t);
    d.feed(piece, t);
    t += gap;
  }
  d.expire(t + std::chrono::seconds(1));
  EXPECT_EQ(d.deadline(), std::nullopt);
  std::vector<TerminalInput> out;
  while (std::optional<TerminalInput> in = d.next()) out.push_back(*in);
  return out;
}

std::vector<TerminalInput> key_events(std::initializer_list<int> codes) {
  std::vector<TerminalInput> out;
  std::transform(codes.begin(), codes.end(), std::back_inserter(out), [](int c) {
    return TerminalInput{TerminalInput::Kind::key, c, {}};
  });
  return out;
}

std::vector<TerminalInput> pasted(std::string_view text) {
  std::vector<TerminalInput> out;
  std::transform(text.begin(), text.end(), std::back_inserter(out), [](char c) {
    return TerminalInput{TerminalInput::Kind::paste, static_cast<unsigned char>(c), {}};
  });
  return out;
}

std::vector<TerminalInput> operator+(std::vector<TerminalInput> a,
                                     const std::vector<TerminalInput>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Over SSH or on a loaded machine a sequence's bytes arrive apart: once "ESC [" or
// "ESC O" has come, its end is waited for, and a sequence that never ends is dropped
// without typing its bytes.
TEST(InputDecoder, ASequenceSplitAcrossReadsIsOneKey) {
  struct Split {
    std::vector<std::string> pieces;
    int code;
  };
  const Split splits[] = {
      {{"\x1b[", "C"}, key::right},    {{"\x1bO", "P"}, key::f1},
      {{"\x1b[", "4", "~"}, key::end}, {{"\x1b[1", ";", "5", "H"}, key::ctrl_home},
      {{"\x1b[[", "A"}, key::f1},      {{"\x1b[", "13;5u"}, key::ctrl_enter},
  };
  for (const int gap : {10, 30, 100, 300}) {
    for (const Split& s : splits) {
      std::vector<std::string> then_x = s.pieces;
      then_x.emplace_back("x");
      EXPECT_EQ(decoded(then_x, milliseconds(gap)), key_events({s.code, 'x'}))
          << s.pieces[0].substr(1) << " ... " << gap << " ms apart";
    }
    // Byte by byte, the ESC too.
    const std::string end_key = "\x1b[4~";
    std::vector<std::string> bytes;
    std::transform(end_key.begin(), end_key.end(), std::back_inserter(bytes),
                   [](char c) { return std::string(1, c); });
    if (gap < InputDecoder::kEscapeWait.count()) {
      EXPECT_EQ(decoded(bytes, milliseconds(gap)), key_events({key::end})) << gap << " ms apart";
    }
    const MouseReport press{MouseReport::Action::press, 1, 5, 12};
    EXPECT_EQ(decoded({"\x1b[<0;1", "3;6M"}, milliseconds(gap)),
              (std::vector<TerminalInput>{{TerminalInput::Kind::mouse, 0, press}}))
        << gap << " ms apart";
  }
  // Cut off for longer than the wait: dropped, nothing of it typed, and what comes
  // after it reads as it is.
  const milliseconds past = InputDecoder::kSequenceWait + milliseconds(1);
  EXPECT_EQ(decoded({"\x1b[4", "~", "x"}, past), key_events({'~', 'x'}));
  EXPECT_EQ(decoded({"\x1b[", "\x1b[4~"}, past), key_events({key::end}));
  EXPECT_EQ(decoded({"\x1bO", "\r"}, past), key_events({key::enter}));
  // A lone Esc is still Esc at once, and a UTF-8 character split waits too.
  EXPECT_EQ(decoded({"\x1b", "a"}, milliseconds(30)), key_events({key::esc, 'a'}));
  EXPECT_EQ(decoded({"\xc3", "\xa9"}, milliseconds(300)), key_events({0x82}));
}

// Terminals send control strings as answers and inside some pastes: swallowed whole,
// whatever ends them, and dropped unended at the next ESC or after the wait.
TEST(InputDecoder, ControlStringsAreSwallowedWhole) {
  const char* strings[] = {
      "\x1b]0;hello\x07",                           // OSC ended by BEL
      "\x1b]0;hello\x1b\\",                         // OSC ended by ST
      "\x1b]11;rgb:0000/0000/0000\x1b\\",           // a colour answer
      "\x1b]8;;http://example.com/\x1b\\",          // a link in pasted text
      "\x1bP1$r0m\x1b\\",                           // DCS
      "\x1b_Gi=1;OK\x1b\\",                         // APC (a graphics answer)
      "\x1b^private\x1b\\",                         // PM
      "\x1bXstart of string\x1b\\",                 // SOS
      "\x1b]0;\xc3\xa9t\xc3\xa9 [4~ \r\n\t\x1b\\",  // characters and controls inside
      "\x1b]0;cancelled\x18",                       // CAN and SUB end one too
      "\x1bPcancelled\x1a",
  };
  std::string all;
  for (const char* s : strings) {
    EXPECT_EQ(keys_of(std::string(s) + "x"), std::vector<int>{'x'}) << s + 1;
    all += s;
  }
  // Back to back with key sequences and characters, as a flood of answers comes.
  std::string flood;
  for (int n = 0; n < 3000; ++n) flood += std::string(strings[n % std::size(strings)]) + "\x1b[I";
  EXPECT_EQ(keys_of(flood + all + "x"), std::vector<int>{'x'});
  // Long ones are swallowed too, up to a sane length.
  EXPECT_EQ(keys_of("\x1b]52;c;" + std::string(InputDecoder::kMaxStringBytes - 6, 'A') + "\x07x"),
            std::vector<int>{'x'});

  // Unended: dropped at the next ESC, which begins what follows ...
  EXPECT_EQ(keys_of("\x1b]0;hello\x1b[C"), std::vector<int>{key::right});
  EXPECT_EQ(keys_of("\x1bPdata\x1b[4~x"), (std::vector<int>{key::end, 'x'}));
  // ... or once the wait is over, split anywhere, with the ST apart from its ESC.
  const milliseconds past = InputDecoder::kSequenceWait + milliseconds(1);
  EXPECT_EQ(decoded({"\x1b]0;hel", "x"}, past), key_events({'x'}));
  EXPECT_EQ(decoded({"\x1b]0;hel", "lo", "\x1b", "\\", "x"}, milliseconds(300)), key_events({'x'}));
  // Past the sane length a string is given up, and what follows reads afresh.
  EXPECT_EQ(keys_of("\x1b]" + std::string(InputDecoder::kMaxStringBytes + 1, 'A') + "x"),
            std::vector<int>{'x'});
}

// Bracketed paste: text between ESC [ 200 ~ and ESC [ 201 ~ is pasted characters, never
// keys: no Enter, Tab, Esc or key sequence comes of it.
TEST(InputDecoder, APasteIsTextAndNeverKeys) {
  const std::string start = "\x1b[200~", end = "\x1b[201~";
  struct Paste {
    std::string inside;
    std::string text;
  };
  const Paste pastes[] = {
      {"Title\rPublisher", "Title Publisher"},
      {"Title\r\nPublisher\n", "Title Publisher "},  // CR LF is one line break
      {"a\tb\n\nc", "a b  c"},
      {"\x1b[Aup\x1bOPf1\x1b", "upf1"},  // sequences and an Esc inside are nothing
      {"b\x7f\x08\x03\x19s", "bs"},      // nor are other controls
      {"caf\xc3\xa9 5", "caf\x82 5"},
      {"\x1b]0;title\x07ok", "ok"},
  };
  for (const Paste& p : pastes) {
    std::string bytes = start;
    bytes += p.inside;
    bytes += end;
    bytes += '\r';
    EXPECT_EQ(decoded({bytes}, milliseconds(0)), pasted(p.text) + key_events({key::enter}))
        << p.text;
  }
  // A character code page 437 lacks goes on as itself, for the input to find its
  // stand-in (the euro sign is typed as EUR).
  const auto euro = decoded({start + "\xe2\x82\xac" + end}, milliseconds(0));
  ASSERT_EQ(euro.size(), 1U);
  EXPECT_EQ(euro[0].kind, TerminalInput::Kind::paste);
  EXPECT_EQ(euro[0].key, key::unicode(U'\u20AC'));
  // Split anywhere, the end mark's ESC apart from the rest, it is still one paste.
  EXPECT_EQ(decoded({"\x1b[20", "0~ab\r", "cd\x1b", "[201", "~\r"}, milliseconds(30)),
            pasted("ab cd") + key_events({key::enter}));
  // A paste whose end mark never comes ends once the wait is over: typing after it
  // is typing.
  const milliseconds past = InputDecoder::kSequenceWait + milliseconds(1);
  EXPECT_EQ(decoded({start + "ab", "\r"}, past), pasted("ab") + key_events({key::enter}));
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
  d.feed(bytes, Time{});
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
  d.feed("a\xe9\x1b[4~", Time{});
  EXPECT_EQ(keys_of(d), (std::vector<int>{'a', key::end}));
}

}  // namespace
}  // namespace reelix
