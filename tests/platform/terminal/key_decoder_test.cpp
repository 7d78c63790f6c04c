/*
 * Checks how curses key numbers and Unicode characters become the program's own key codes, with
 * nullopt for input that has none. The two kinds go through separate calls, and an extended key
 * must be added to a decoder before that decoder knows it.
 */
#include "platform/terminal/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace reelix {
namespace {

TEST(KeyDecoder, FunctionKeys) {
  KeyDecoder d;
  // F2 and F10 fit 1 - n, so F10 gives 1 - 10 = -9, while F1 stands apart at 28. The keypad
  // corners A1 and C3 share the codes of Home and PgDn.
  const std::pair<int, int> cases[] = {
      {KEY_F(1), 28},  {KEY_F(2), -1}, {KEY_F(10), -9}, {KEY_UP, 5},        {KEY_DOWN, 24},
      {KEY_LEFT, 19},  {KEY_RIGHT, 4}, {KEY_HOME, 1},   {KEY_END, 6},       {KEY_PPAGE, 18},
      {KEY_NPAGE, 3},  {KEY_IC, 22},   {KEY_DC, 7},     {KEY_BACKSPACE, 8}, {KEY_ENTER, 13},
      {KEY_BTAB, 271}, {KEY_A1, 1},    {KEY_C3, 3},
  };
  for (auto [curses, code] : cases) EXPECT_EQ(d.function_key(curses), code) << curses;
  // F11 gets no code, rather than the -10 that 1 - n would give.
  EXPECT_EQ(d.function_key(KEY_F(11)), std::nullopt);
  EXPECT_EQ(d.function_key(KEY_B2), std::nullopt);
}

TEST(KeyDecoder, ExtendedKeysAreThoseRegistered) {
  KeyDecoder d;
  // Above KEY_MAX, so it cannot collide with a key that curses.h predefines.
  constexpr int kCtrlHome = KEY_MAX + 10;  // as key_defined hands them out
  EXPECT_EQ(d.function_key(kCtrlHome), std::nullopt);
  d.add_extended(kCtrlHome, 29);
  d.add_extended(kCtrlHome + 1, 23);
  EXPECT_EQ(d.function_key(kCtrlHome), 29);
  EXPECT_EQ(d.function_key(kCtrlHome + 1), 23);
  d.add_extended(kCtrlHome, 31);  // registered again: the later one holds
  EXPECT_EQ(d.function_key(kCtrlHome), 31);
}

TEST(KeyDecoder, Characters) {
  KeyDecoder d;
  const std::pair<char32_t, int> cases[] = {
      {U'\r', 13}, {U'\n', 10}, {U'\t', 9},        {0x1B, 27},        {0x7F, 8},
      {0x08, 8},   {0x03, 3},   {0x01, 1},         {0x1A, 26},        {U' ', 32},
      {U'a', 97},  {U'~', 126}, {U'\u00E9', 0x82}, {U'\u00A2', 0x9B}, {U'\u2591', 0xB0},
  };
  for (auto [ch, code] : cases) EXPECT_EQ(d.character(ch), code) << static_cast<int>(ch);
  EXPECT_EQ(d.character(0), std::nullopt);          // 0 is "no key" to the program
  EXPECT_EQ(d.character(U'\u263A'), std::nullopt);  // a glyph of the control range
  EXPECT_EQ(d.character(U'\u20AC'), std::nullopt);  // not in the code page
}

}  // namespace
}  // namespace reelix
