/*
 * Maps a variable name to its topic and finds that topic's text among the loaded lines, by a plain
 * prefix match in file order.
 */
#include "help/help_topics.h"

namespace reelix {

std::string help_topic(std::string_view input_var) {
  if (input_var == "REMARK1" || input_var == "REMARK2" || input_var == "REMARK3") return "REMARKS";
  if (input_var == "USR_DEF1" || input_var == "USR_DEF2") return "USR_";
  return std::string(input_var);
}

std::optional<std::size_t> find_help_heading(const std::vector<std::string>& lines,
                                             std::string_view topic) {
  // An empty topic leaves the bare mark, so the first heading of all would answer it.
  const std::string wanted = std::string(kHeadingMark) + std::string(topic);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with(wanted)) return i;
  return std::nullopt;
}

HelpPage help_page(const std::vector<std::string>& lines, std::string_view topic) {
  // A heading at index 10 gives a page starting at 11; without one the defaults give index 2 and
  // found false.
  if (auto heading = find_help_heading(lines, topic)) return {*heading + 1, true};
  return {};
}

std::string heading_key(std::string_view heading) {
  if (!heading.starts_with(kHeadingMark)) return {};
  std::string_view rest = heading.substr(kHeadingMark.size());
  // Without a blank, find gives npos and the whole rest is the key.
  return std::string(rest.substr(0, rest.find(' ')));
}

}  // namespace reelix
