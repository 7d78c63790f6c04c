/*
 * Checks the key stream of the help text and the scrambling built on it. Each byte is XORed with
 * its key byte, so a second call restores the line.
 */
#include "help/help_scramble.h"

#include <gtest/gtest.h>

#include <string>

namespace reelix {
namespace {

const std::uint8_t k1 = kHelpKey[0], k2 = kHelpKey[1], k3 = kHelpKey[2];

TEST(HelpScramble, KeyStreamRunsTheKeyThenTheKeyAndAZeroRepeated) {
  const std::uint8_t expected[] = {k1, k2, k3, k1, k2, k3, 0, k1, k2, k3, 0, k1, k2, k3, 0, k1};
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(help_key_byte(i), expected[i]) << "byte " << i + 1;
}

// The key byte is zero at index 6 and every fourth one after it, and XOR with zero changes
// nothing. The other bytes differ only because the three key bytes are not zero.
TEST(HelpScramble, SeventhEleventhAndFifteenthBytesStayAsTheyAre) {
  const std::string line = "@@_TITLE  The title of the tape....";
  const std::string scrambled = scramble_help_line(line);
  ASSERT_EQ(scrambled.size(), line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    const bool plain =
        i == 6 || i == 10 || i == 14 || i == 18 || i == 22 || i == 26 || i == 30 || i == 34;
    EXPECT_EQ(scrambled[i] == line[i], plain) << "byte " << i + 1;
  }
}

TEST(HelpScramble, TheSameCallUnscramblesAndEveryLineStartsTheStreamAnew) {
  const std::string line = "Tab or Enter goes on, Shift+Tab back";
  EXPECT_EQ(scramble_help_line(scramble_help_line(line)), line);
  // A prefix scrambles to the prefix of the whole line, since the stream depends on the position
  // alone.
  EXPECT_EQ(scramble_help_line("Tab"), scramble_help_line(line).substr(0, 3));
  EXPECT_EQ(scramble_help_line(""), "");
  // Bytes of every value survive the round trip, the key's own included.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(scramble_help_line(scramble_help_line(all)), all);
}

}  // namespace
}  // namespace reelix
