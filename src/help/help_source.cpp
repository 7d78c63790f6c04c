/*
 * Turns the help text into lines and checks them against what the program will look up. The three
 * checks append to one shared list and none stops the others, so a single call reports faults of
 * every kind. Topics are searched with find_help_heading, which help_page uses as well, so the
 * order of headings is judged by the lookup's own rule.
 */
#include "help/help_source.h"

#include <algorithm>
#include <set>

#include "help/help_file.h"
#include "help/help_topics.h"

namespace reelix {

namespace {

constexpr std::size_t kLeadLines = kGeneralPageStart + kHelpPageLines;  // lines 1 to 10
constexpr std::size_t kTopicLines = 1 + kHelpPageLines;

std::string at_line(std::size_t index) {
  return "line " + std::to_string(index + 1) + ": ";
}

std::string_view without_trailing_blanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// heading_key stops at the first blank, so "ADD " in the topic table must lose its blank to match
// the key "ADD".
bool known_key(std::string_view key) {
  return std::any_of(kProgramHelpTopics.begin(), kProgramHelpTopics.end(),
                     [key](std::string_view t) { return without_trailing_blanks(t) == key; });
}

void check_characters(const std::vector<std::string>& lines, std::vector<std::string>& out) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() > kHelpLineWidth)
      out.push_back(at_line(i) + "longer than " + std::to_string(kHelpLineWidth) + " characters");
    // A byte above 127 fails either way: it is negative where char is signed and beyond '~' where
    // it is not.
    if (std::any_of(line.begin(), line.end(), [](char c) { return c < ' ' || c > '~'; }))
      out.push_back(at_line(i) + "holds a character that is not plain printable ASCII");
  }
}

void check_layout(const std::vector<std::string>& lines, std::vector<std::string>& out) {
  // The smallest layout is 10 + 9 = 19 lines, the next 28. The size test comes first because the
  // unsigned subtraction would wrap below 10 lines.
  if (lines.size() < kLeadLines + kTopicLines || (lines.size() - kLeadLines) % kTopicLines != 0)
    out.push_back("the source has " + std::to_string(lines.size()) +
                  " lines; it needs 10 lines of title and general page, then topics of a "
                  "heading and 8 lines each");
  std::set<std::string> seen;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Headings belong at indexes 10, 19, 28 and so on. Places are fixed by count, so one line too
    // few shifts the later headings: each is reported as misplaced, and the place it left as
    // lacking one.
    const bool heading_expected = i >= kLeadLines && (i - kLeadLines) % kTopicLines == 0;
    const bool is_heading = lines[i].starts_with(kHeadingMark);
    if (!heading_expected) {
      if (is_heading) out.push_back(at_line(i) + "a heading where a text line belongs");
      continue;
    }
    if (!is_heading) {
      out.push_back(at_line(i) + "a topic heading \"@@_KEY ...\" belongs here");
      continue;
    }
    std::string key = heading_key(lines[i]);
    if (!known_key(key))
      out.push_back(at_line(i) + "\"" + key + "\" is not a topic the program asks for");
    else if (!seen.insert(key).second)
      out.push_back(at_line(i) + "a second heading for \"" + key + "\"");
  }
}

// Searched as the program will see them: padded to the field's width, so that a bare
// "@@_ADD" heading still answers the topic "ADD ".
void check_topics_found(std::vector<std::string> lines, std::vector<std::string>& out) {
  for (std::string& line : lines)
    if (line.size() < kHelpLineWidth) line.resize(kHelpLineWidth, ' ');
  for (std::string_view topic : kProgramHelpTopics) {
    const std::string shown = "\"" + std::string(topic) + "\"";
    auto found = find_help_heading(lines, topic);
    if (!found) {
      out.push_back("no heading for the topic " + shown);
      continue;
    }
    std::string key = heading_key(lines[*found]);
    // Lookup is by prefix: "TYPE" is also answered by a heading "@@_TYPES", so the heading for
    // TYPE has to stand before that one.
    if (key != without_trailing_blanks(topic)) {
      std::string message = at_line(*found);
      message += "the heading of \"" + key + "\" comes first for the topic ";
      message += shown + ": put that topic's own heading before it";
      out.push_back(std::move(message));
    }
  }
}

}  // namespace

std::vector<std::string> split_help_source(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    // Must come before the next line: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would not end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> help_source_problems(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  check_characters(lines, out);
  check_layout(lines, out);
  check_topics_found(lines, out);
  return out;
}

}  // namespace reelix
