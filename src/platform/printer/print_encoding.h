// PrintEncoding: the listing's code page 437 bytes in the character set of whoever reads
// them: a printer device takes them as they are, CUPS's text filters UTF-8, a file the
// user's locale. Tab, CR, LF and FF stay controls, so pages and line widths are kept;
// every other byte becomes the glyph the screen shows for it, one character per byte.
// A printer device takes CR, LF and FF as controls and shows every other control as "?",
// so no text can reach it as a printer command.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace reelix {

class PrintEncoding {
 public:
  static PrintEncoding cp437();           // the bytes unchanged
  static PrintEncoding printer_device();  // code page 437, controls but CR, LF, FF as "?"
  static PrintEncoding utf8();
  // `codeset` as nl_langinfo(CODESET) names it ("UTF-8", "ANSI_X3.4-1968", "ISO-8859-15").
  // A glyph the set lacks becomes its ASCII stand-in (é → e, ═ → =), as on a terminal
  // without UTF-8; so does every non-ASCII glyph of a set iconv does not know.
  static PrintEncoding for_codeset(std::string_view codeset);

  std::string encode(std::string_view cp437) const;

 private:
  PrintEncoding() = default;
  bool unchanged_ = false;
  std::array<std::string, 256> bytes_{};
};

}  // namespace reelix
