// The topic rules of the help window: which topic an input variable asks for, and where
// a topic's eight lines start in the loaded help lines (the first line that begins with
// "@@_" and the topic; the general page when there is none).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelix {

inline constexpr std::string_view kHeadingMark = "@@_";
inline constexpr std::size_t kHelpPageLines = 8;
// The general page is lines 3 to 10: index 2 of the loaded lines.
inline constexpr std::size_t kGeneralPageStart = 2;

// Every topic key the program asks for: the main menu items (by the first four
// characters of the item, so "ADD " keeps its blank), the menus, lists, questions and
// waits, and the input variables after help_topic().
inline constexpr std::array<std::string_view, 35> kProgramHelpTopics{
    "VIEW",     "ADD ",   "EDIT",      "DELE",     "SEAR",   "LIST",     "PRIN",
    "RE-I",     "QUIT",   "SORTBY",    "SSTRING",  "TYPES",  "SPEEDS",   "RATINGS",
    "YESNO",    "DELREC", "ANYKEY",    "LASTPAGE", "ONEKEY", "NOTREADY", "POPUP",
    "TITL",     "TITLE",  "PUBLISHER", "YEAR",     "ACTOR",  "ACTRESS",  "TAPE_ID",
    "START_NO", "END_NO", "MINUTES",   "REMARKS",  "TYPE",   "USR_",     "SRCH_ITEM"};

// The three remark lines share "REMARKS", the two user labels share "USR_"; any other
// name is its own topic.
std::string help_topic(std::string_view input_var);

// Index of the first line that begins with "@@_" followed by the topic.
std::optional<std::size_t> find_help_heading(const std::vector<std::string>& lines,
                                             std::string_view topic);

struct HelpPage {
  std::size_t first = kGeneralPageStart;  // index of the page's first line
  bool found = false;                     // false: no heading, the general page
};
HelpPage help_page(const std::vector<std::string>& lines, std::string_view topic);

// The key a heading line announces: the text after "@@_" up to the first blank.
std::string heading_key(std::string_view heading);

}  // namespace reelix
