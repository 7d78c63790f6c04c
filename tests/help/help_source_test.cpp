/*
 * Checks the shipped help text, and the functions that split, validate and search help lines. The
 * shipped text must pass the validator and answer the topics listed here with the right headings.
 * For the validator's own tests, a small valid source is built from kProgramHelpTopics, and each
 * case spoils a fresh copy in one way and looks for the expected words among the problems. The
 * order of topics matters throughout: a heading is found by how its key begins, so a longer key
 * placed first would answer for a shorter one.
 */
#include "help/help_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "help/help_topics.h"
#include "support/temp_dir.h"

namespace reelix {
namespace {

// REELIX_SOURCE_DIR has to be a string literal, as it is joined to the path by literal
// concatenation.
std::vector<std::string> shipped_source() {
  return split_help_source(testing::read_file(REELIX_SOURCE_DIR "/src/help/reelix_help.txt"));
}

// No problems give an empty string, so a comparison with "" prints the whole list when it fails.
std::string joined(const std::vector<std::string>& problems) {
  std::string out;
  for (const auto& p : problems) out += p + "\n";
  return out;
}

TEST(HelpSource, TheShippedHelpTextIsValid) {
  const auto lines = shipped_source();
  EXPECT_EQ(joined(help_source_problems(lines)), "");
  // Lines 3 to 10 are the general page: no heading may hide in it.
  ASSERT_GE(lines.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) EXPECT_FALSE(lines[i].starts_with("@@_")) << i + 1;
}

TEST(HelpSource, EveryTopicTheProgramAsksForFindsItsOwnHeadingFirst) {
  auto lines = shipped_source();
  // Taking the larger size means a line is padded but never cut: 10 characters gain 26 spaces, and
  // a line over 36 stays as it is.
  for (auto& l : lines) l.resize(std::max<std::size_t>(l.size(), 36), ' ');  // as stored
  // Each pair is the name asked for and the key of the heading it must reach. Some names share a
  // heading, as REMARK1 to REMARK3 do, while TITL and TITLE must each reach their own.
  const std::vector<std::pair<std::string, std::string>> asked = {
      {"VIEW", "VIEW"},           {"ADD ", "ADD"},        {"EDIT", "EDIT"},
      {"DELE", "DELE"},           {"SEAR", "SEAR"},       {"LIST", "LIST"},
      {"PRIN", "PRIN"},           {"RE-I", "RE-I"},       {"QUIT", "QUIT"},
      {"SORTBY", "SORTBY"},       {"SSTRING", "SSTRING"}, {"TYPES", "TYPES"},
      {"SPEEDS", "SPEEDS"},       {"RATINGS", "RATINGS"}, {"YESNO", "YESNO"},
      {"DELREC", "DELREC"},       {"ANYKEY", "ANYKEY"},   {"ONEKEY", "ONEKEY"},
      {"POPUP", "POPUP"},         {"TITL", "TITL"},       {"TITLE", "TITLE"},
      {"PUBLISHER", "PUBLISHER"}, {"YEAR", "YEAR"},       {"ACTOR", "ACTOR"},
      {"ACTRESS", "ACTRESS"},     {"TAPE_ID", "TAPE_ID"}, {"START_NO", "START_NO"},
      {"END_NO", "END_NO"},       {"MINUTES", "MINUTES"}, {"REMARK1", "REMARKS"},
      {"REMARK2", "REMARKS"},     {"REMARK3", "REMARKS"}, {"TYPE", "TYPE"},
      {"USR_DEF1", "USR_"},       {"USR_DEF2", "USR_"},   {"SRCH_ITEM", "SRCH_ITEM"}};
  for (const auto& [input, own] : asked) {
    auto at = find_help_heading(lines, help_topic(input));
    ASSERT_TRUE(at) << input;
    EXPECT_EQ(heading_key(lines[*at]), own) << input;
  }
}

// Typing overwrites from the cursor, which a new user does not expect: F1 in any field of
// the record form tells how typing and the editing keys change it.
TEST(HelpSource, EveryFieldOfTheFormTellsItsEditingKeys) {
  const auto lines = shipped_source();
  for (const char* topic : {"TITLE", "PUBLISHER", "YEAR", "ACTOR", "ACTRESS", "TAPE_ID", "START_NO",
                            "END_NO", "MINUTES", "REMARKS"}) {
    const auto at = find_help_heading(lines, topic);
    ASSERT_TRUE(at) << topic;
    std::string text;
    // Joining with a space lets a phrase broken across two lines, such as "Ctrl+Y clears", still
    // be found.
    for (std::size_t i = *at + 1; i <= *at + 8 && i < lines.size(); ++i) text += lines[i] + " ";
    for (const char* told : {"Typing overwrites", "Ins", "Del deletes", "Ctrl+Y clears"})
      EXPECT_NE(text.find(told), std::string::npos) << topic << " does not tell: " << told;
  }
}

// A small valid source: every topic once, prefixes before the keys they start.
std::vector<std::string> valid_source() {
  std::vector<std::string> lines{"Help", ""};
  for (int i = 3; i <= 10; ++i) lines.push_back("general " + std::to_string(i));
  std::vector<std::string> keys(kProgramHelpTopics.begin(), kProgramHelpTopics.end());
  // Sorting puts a key ahead of the longer ones it begins, such as TYPE before TYPES, which the
  // validator requires.
  std::sort(keys.begin(), keys.end());
  for (const auto& k : keys) {
    // A key that already ends in a space, as "ADD " does, gets no second one: "@@_ADD topic".
    lines.push_back("@@_" + k + (k.ends_with(' ') ? "topic" : " topic"));
    for (int i = 1; i <= 8; ++i) lines.push_back(k + std::to_string(i));
  }
  return lines;
}

std::size_t heading_of(const std::vector<std::string>& lines, const std::string& key) {
  // The result is dereferenced unchecked, so the key must have a heading in these lines.
  return *find_help_heading(lines, key);
}

// Moves the nine lines of topic `key` to just after the general page.
void move_first(std::vector<std::string>& lines, const std::string& key) {
  auto at = lines.begin() + static_cast<std::ptrdiff_t>(heading_of(lines, key));
  // Copied before the erase, which removes the lines and invalidates the iterator. Index 10 stays
  // right for the insertion because topics start after the ten opening lines.
  std::vector<std::string> topic(at, at + 9);
  lines.erase(at, at + 9);
  lines.insert(lines.begin() + 10, topic.begin(), topic.end());
}

TEST(HelpSource, TheSmallFixtureIsValid) {
  EXPECT_EQ(joined(help_source_problems(valid_source())), "");
}

TEST(HelpSource, EachFaultOfASourceIsReported) {
  struct Case {
    const char* name;
    void (*spoil)(std::vector<std::string>&);
    const char* says;
  };
  const Case cases[] = {
      {"a line of 37 characters", [](auto& l) { l[12] = std::string(37, 'x'); },
       "line 13: longer than 36"},
      {"a tab", [](auto& l) { l[5] = "a\tb"; }, "line 6: holds a character"},
      {"a topic of seven lines",
       [](auto& l) { l.erase(l.begin() + static_cast<std::ptrdiff_t>(heading_of(l, "VIEW")) + 1); },
       "lines; it needs"},
      {"TITLE before TITL", [](auto& l) { move_first(l, "TITLE"); },
       "the heading of \"TITLE\" comes first for the topic \"TITL\""},
      {"TYPES before TYPE", [](auto& l) { move_first(l, "TYPES"); },
       "the heading of \"TYPES\" comes first for the topic \"TYPE\""},
      {"a missing topic",
       [](auto& l) {
         // All nine lines go, so the topics that follow still start where a heading is due.
         auto at = l.begin() + static_cast<std::ptrdiff_t>(heading_of(l, "USR_"));
         l.erase(at, at + 9);
       },
       "no heading for the topic \"USR_\""},
      {"an unknown topic", [](auto& l) { l[heading_of(l, "QUIT")] = "@@_QUITE"; },
       "\"QUITE\" is not a topic"},
      {"a repeated topic", [](auto& l) { l[heading_of(l, "QUIT")] = "@@_VIEW again"; },
       "a second heading for \"VIEW\""},
      {"a heading in the general page", [](auto& l) { l[4] = "@@_VIEW"; },
       "line 5: a heading where a text line belongs"},
      {"a text line where a heading belongs", [](auto& l) { l[10] = "no heading"; },
       "line 11: a topic heading"},
  };
  for (const Case& c : cases) {
    auto lines = valid_source();
    c.spoil(lines);
    // Looks for a part of the text, because one change can cause several problems: turning QUIT
    // into a second VIEW also leaves QUIT without its heading.
    EXPECT_NE(joined(help_source_problems(lines)).find(c.says), std::string::npos)
        << c.name << ":\n"
        << joined(help_source_problems(lines));
  }
}

TEST(HelpSource, SplittingKeepsBlankLinesAndDropsCarriageReturns) {
  // The final newline ends "b" and adds no fourth line, and empty text gives no lines rather than
  // one blank line.
  EXPECT_EQ(split_help_source("a\r\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(split_help_source("a\nb"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(split_help_source(""), std::vector<std::string>{});
}

}  // namespace
}  // namespace reelix
