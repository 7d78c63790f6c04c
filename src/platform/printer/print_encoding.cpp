#include "platform/printer/print_encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cstdint>

#include "platform/terminal/cp437.h"
#include "platform/terminal/normal_screen_text.h"

namespace reelix {

namespace {

constexpr std::uint8_t kDelete = 0x7F;

// The controls a printed page is made of; a listing carries no others.
bool is_layout_control(std::uint8_t byte) {
  return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r';
}

bool names_utf8(std::string_view codeset) {
  std::string s;
  for (char c : codeset)
    if (c != '-') s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return s == "UTF8";
}

// One character through iconv, from the initial shift state back to it, so each
// glyph's bytes stand on their own whatever came before them.
bool convert(iconv_t cd, const std::string& utf8, std::string& out) {
  std::string from = utf8;  // iconv's input is not const
  char buf[16];
  char* in = from.data();
  std::size_t in_left = from.size();
  char* to = buf;
  std::size_t to_left = sizeof buf;
  (void)iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &in, &in_left, &to, &to_left) == static_cast<std::size_t>(-1) ||
      iconv(cd, nullptr, nullptr, &to, &to_left) == static_cast<std::size_t>(-1))
    return false;
  out.assign(buf, to);
  return true;
}

}  // namespace

PrintEncoding PrintEncoding::cp437() {
  PrintEncoding e;
  e.unchanged_ = true;
  return e;
}

PrintEncoding PrintEncoding::printer_device() {
  PrintEncoding e;
  for (std::size_t b = 0; b < e.bytes_.size(); ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const bool control = byte < ' ' || byte == kDelete;
    const bool page_control = byte == '\r' || byte == '\n' || byte == '\f';
    e.bytes_[b].assign(1, control && !page_control ? '?' : static_cast<char>(byte));
  }
  return e;
}

PrintEncoding PrintEncoding::utf8() {
  return for_codeset("UTF-8");
}

PrintEncoding PrintEncoding::for_codeset(std::string_view codeset) {
  PrintEncoding e;
  const bool to_utf8 = names_utf8(codeset);
  // iconv_open's own failure value, an integer cast to its handle type.
  const auto no_iconv = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
  const iconv_t cd = to_utf8 ? no_iconv : iconv_open(std::string(codeset).c_str(), "UTF-8");
  for (std::size_t b = 0; b < e.bytes_.size(); ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    std::string& out = e.bytes_[b];
    const char32_t glyph = cp437_to_unicode(byte);
    if (is_layout_control(byte)) {
      out.assign(1, static_cast<char>(byte));
    } else if (glyph < 0x80) {
      out.assign(1, static_cast<char>(glyph));
    } else {
      std::string as_utf8;
      append_utf8(as_utf8, glyph);
      if (to_utf8)
        out = as_utf8;
      else if (cd == no_iconv || !convert(cd, as_utf8, out))
        out.assign(1, cp437_to_ascii(byte));
    }
  }
  if (cd != no_iconv) (void)iconv_close(cd);
  return e;
}

std::string PrintEncoding::encode(std::string_view cp437) const {
  if (unchanged_) return std::string(cp437);
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) out += bytes_[static_cast<std::uint8_t>(c)];
  return out;
}

std::string user_codeset() {
  locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr))
    loc = ::newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
  std::string codeset = ::nl_langinfo_l(CODESET, loc);
  ::freelocale(loc);
  return codeset;
}

}  // namespace reelix
