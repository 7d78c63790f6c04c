/*
 * Takes a name to its help page in steps: a few names are merged into a shared topic, the first
 * line that starts with the mark "@@_" and the topic is the heading, and the page starts on the
 * line after it. The lookups work on a plain list of lines, with positions counted from 0.
 */
#include "help/help_topics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reelix {
namespace {

TEST(HelpTopics, RemarkLinesAndUserLabelsShareATopicOtherNamesAreTheirOwn) {
  const std::pair<const char*, const char*> cases[] = {
      {"REMARK1", "REMARKS"}, {"REMARK2", "REMARKS"},  {"REMARK3", "REMARKS"}, {"USR_DEF1", "USR_"},
      {"USR_DEF2", "USR_"},   {"REMARK4", "REMARK4"},  {"REMARK", "REMARK"},   {"TITL", "TITL"},
      {"ADD ", "ADD "},       {"USR_DEF3", "USR_DEF3"}};
  for (auto [input, topic] : cases) EXPECT_EQ(help_topic(input), topic) << input;
}

std::vector<std::string> lines_with(std::vector<std::string> headings) {
  // Ten lines come first, so the first heading given is at position 10 and its text starts at 11.
  std::vector<std::string> lines{"title", "", "g3", "g4", "g5", "g6", "g7", "g8", "g9", "g10"};
  lines.insert(lines.end(), headings.begin(), headings.end());
  return lines;
}

TEST(HelpTopics, AHeadingMatchesWhenItsFirstCharactersAreTheMarkAndTheTopic) {
  auto lines = lines_with({"@@_ADDRESS", "@@_ADD     trailing blanks", "@@_ADD again"});
  EXPECT_EQ(find_help_heading(lines, "ADD "), 11u);  // not ADDRESS: the blank counts
  // Without the blank, "ADD" is also the start of ADDRESS, which comes first.
  EXPECT_EQ(find_help_heading(lines, "ADD"), 10u);
  EXPECT_EQ(find_help_heading(lines, "ADDRESSES"), std::nullopt);
  EXPECT_EQ(find_help_heading(lines, "add "), std::nullopt);
  EXPECT_EQ(find_help_heading(lines_with({" @@_ADD "}), "ADD "), std::nullopt);
}

TEST(HelpTopics, TheFirstHeadingWinsSoALongerKeyBeforeItsPrefixTrapsIt) {
  auto trapped = lines_with({"@@_TITLE form", "@@_TITL lookup"});
  EXPECT_EQ(help_page(trapped, "TITL").first, 11u);  // the line after TITLE's heading
  auto ordered = lines_with({"@@_TITL lookup", "@@_TITLE form"});
  // Again 11, but now from TITL's own heading at position 10; "TITLE" does not match that one and
  // goes on to the heading at 11, which gives 12.
  EXPECT_EQ(help_page(ordered, "TITL").first, 11u);
  EXPECT_EQ(help_page(ordered, "TITLE").first, 12u);
}

TEST(HelpTopics, ATopicWithoutHeadingGivesTheGeneralPageFromLineThree) {
  HelpPage page = help_page(lines_with({"@@_VIEW"}), "SEAR");
  EXPECT_FALSE(page.found);
  EXPECT_EQ(page.first, 2u);
  EXPECT_TRUE(help_page(lines_with({"@@_VIEW"}), "VIEW").found);
}

TEST(HelpTopics, TheHeadingKeyRunsToTheFirstBlank) {
  EXPECT_EQ(heading_key("@@_ADD  Main menu"), "ADD");
  EXPECT_EQ(heading_key("@@_TYPES"), "TYPES");
  EXPECT_EQ(heading_key("@@_RE-I x"), "RE-I");
  EXPECT_EQ(heading_key("TITLE"), "");
}

}  // namespace
}  // namespace reelix
