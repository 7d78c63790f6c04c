// Text between the catalogue's code page 437 and the command line's UTF-8: lines the
// words print, and a name given as an argument, each character the page lacks taken
// as the nearest text a reader would write for it (Ş as S, “ as ").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reelix {

// Code page 437 lines in UTF-8; their line ends stay line ends, not the glyph byte 10
// is on the screen.
std::string utf8_lines(std::string_view cp437);

// Nothing when the bytes are not UTF-8, or hold a control character or one with no
// stand-in in code page 437.
std::optional<std::string> cp437_text(std::string_view utf8);

}  // namespace reelix
