// The plain-text source of REELIX.HLP: one help line per text line, in file order. Lines
// 1 and 2 are free (a title and a blank), lines 3 to 10 the general page, then topics of
// nine lines each: a heading "@@_KEY rest" and the eight lines shown for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reelix {

// Splits at "\n" (a "\r" before it is dropped); a final line break ends the last line
// and starts no new one.
std::vector<std::string> split_help_source(std::string_view text);

// What is wrong with the lines as a help file for this program, one message per fault
// ("line 12: ..."); empty when the source is good. Checked: line widths and characters,
// the layout of general page and topics, heading keys known and not repeated, and that
// every topic the program asks for finds its own heading first.
std::vector<std::string> help_source_problems(const std::vector<std::string>& lines);

}  // namespace reelix
