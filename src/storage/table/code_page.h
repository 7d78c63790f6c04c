// CodePage: the text of a table in the code page its header's language-driver byte
// names, turned into code page 437 (the program's own text) as it is read and back as
// it is written. A character the other page lacks is stored as '?'; a page this program
// cannot translate (a mark it does not know, a multi-byte page) is read as it stands and
// has every non-ASCII byte written as '?', so no byte of 437 lands under another's mark.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace reelix {

class CodePage {
 public:
  // Code page 437: nothing is translated.
  CodePage() = default;
  explicit CodePage(std::uint8_t language_driver);

  // True when the table's text is code page 437 already.
  bool is_cp437() const { return cp437_; }
  // True when the mark names a page this program translates (437 included).
  bool known() const { return known_; }

  // Table bytes to code page 437, in place.
  void to_cp437(std::string& bytes) const { translate(bytes, in_); }
  // Code page 437 to the table's bytes, in place.
  void from_cp437(std::string& bytes) const { translate(bytes, out_); }
  // The text as it reads back once stored: what the table keeps of `cp437`.
  std::string as_stored(std::string_view cp437) const;

 private:
  using Map = std::array<char, 256>;
  void translate(std::string& bytes, const Map& map) const;

  bool cp437_ = true;
  bool known_ = true;
  Map in_{};
  Map out_{};
};

}  // namespace reelix
