// Help lines for the help tests: a title line and a blank, the general page on lines
// 3 to 10, then topics of a heading and eight lines ("<key> line 1" ...).
#pragma once

#include <string>
#include <vector>

namespace reelix::testing {

inline std::vector<std::string> general_page() {
  std::vector<std::string> page;
  for (int i = 3; i <= 10; ++i) page.push_back("General page, line " + std::to_string(i));
  return page;
}

inline std::vector<std::string> help_lines(const std::vector<std::string>& headings) {
  std::vector<std::string> lines{"Reelix help", ""};
  const auto page = general_page();
  lines.insert(lines.end(), page.begin(), page.end());
  for (const auto& h : headings) {
    lines.push_back(h);
    std::string key =
        h.substr(3, h.find(' ', 3) == std::string::npos ? std::string::npos : h.find(' ', 3) - 3);
    for (int i = 1; i <= 8; ++i) lines.push_back(key + " line " + std::to_string(i));
  }
  return lines;
}

}  // namespace reelix::testing
