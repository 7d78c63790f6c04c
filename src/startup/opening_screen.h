// COVER, the opening screen: a panel slides down, "REELIX" appears in block letters
// one at a time, a status line tells whether a mouse and the on-line help are there,
// and the help texts are loaded. Its pauses always run out; only the final wait of
// up to two seconds ends early, on a key.
#pragma once

#include <array>
#include <string>

namespace reelix {

struct Runtime;

inline constexpr int kGlyphRows = 6;
inline constexpr int kGlyphCols = 9;
using Glyph = std::array<std::string, kGlyphRows>;  // code page 437, blanks left alone

// The block letters of "REELIX" in the order drawn, and where each starts.
const std::array<Glyph, 6>& title_glyphs();
inline constexpr std::array<int, 6> kGlyphColumns = {10, 20, 30, 39, 50, 60};

void COVER(Runtime& rt);

}  // namespace reelix
