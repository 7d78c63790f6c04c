// Character sets other than code page 437 and UTF-8: the one the user's locale names,
// and conversions between any two that the C library's iconv knows, a text at a time
// from the initial shift state back to it, so each text's bytes stand on their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace reelix {

// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG), as the program's
// setlocale(LC_CTYPE, "") sees it: a locale that is not installed leaves the C one.
std::string user_codeset();
// The program's current LC_CTYPE uses UTF-8.
bool locale_is_utf8();
// "UTF-8", "utf8", "Utf-8" ...
bool names_utf8(std::string_view codeset);

class CharsetConverter {
 public:
  // Sets as iconv names them ("UTF-8", "CP850", "ISO-8859-15", "UTF-32LE").
  CharsetConverter(std::string_view to, std::string_view from);
  ~CharsetConverter();
  CharsetConverter(const CharsetConverter&) = delete;
  CharsetConverter& operator=(const CharsetConverter&) = delete;

  // False when iconv knows one of the two sets not.
  bool known() const { return known_; }
  // Nothing when the set is not known, the bytes are not text of the source set or a
  // character has no form in the target set.
  std::optional<std::string> convert(std::string_view text);

 private:
  void* cd_ = nullptr;  // iconv_t, kept out of this header
  bool known_ = false;
};

}  // namespace reelix
