// The code page 437 text that stands for a Unicode character: the character's own
// byte where the page has it, else the nearest text a reader would write for it (Ş as
// S, ő as ö, – as -, “ as ", … as ...). Nothing for controls and characters with no
// sensible stand-in (CJK, emoji, scripts the page has no letters of).
#pragma once

#include <optional>
#include <string>

namespace reelix {

std::optional<std::string> nearest_cp437(char32_t ch);

}  // namespace reelix
