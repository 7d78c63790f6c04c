/*
 * Finds which character set the environment or the current locale names, and converts whole texts
 * between two sets through iconv. A CharsetConverter holds one iconv handle from construction to
 * destruction, and each convert call resets it first, so a text that failed halfway leaves no
 * shift state behind for the next.
 */
#include "codec/charset.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <cerrno>

namespace reelix {

namespace {

// iconv_open's own failure value, an integer cast to its handle type.
iconv_t no_iconv() {
  return reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace

std::string user_codeset() {
  locale_t loc = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr))
    loc = ::newlocale(LC_CTYPE_MASK, "C", static_cast<locale_t>(nullptr));
  if (loc == static_cast<locale_t>(nullptr)) return "ANSI_X3.4-1968";
  // Copied before freelocale, since the name belongs to the locale object and may go with it.
  std::string codeset = ::nl_langinfo_l(CODESET, loc);
  ::freelocale(loc);
  return codeset;
}

bool locale_is_utf8() {
  const char* set = ::nl_langinfo(CODESET);
  return set != nullptr && names_utf8(set);
}

bool names_utf8(std::string_view codeset) {
  std::string s;
  // Dashes go and letters are raised, so "utf-8" compares as "UTF8"; "UTF_8" does not match.
  for (char c : codeset)
    if (c != '-') s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return s == "UTF8";
}

CharsetConverter::CharsetConverter(std::string_view to, std::string_view from) {
  const iconv_t cd = ::iconv_open(std::string(to).c_str(), std::string(from).c_str());
  known_ = cd != no_iconv();
  if (known_) cd_ = cd;
}

CharsetConverter::~CharsetConverter() {
  if (known_) (void)::iconv_close(static_cast<iconv_t>(cd_));
}

std::optional<std::string> CharsetConverter::convert(std::string_view text) {
  if (!known_) return std::nullopt;
  const auto cd = static_cast<iconv_t>(cd_);
  std::string from(text);  // iconv's input is not const
  // A first guess, 28 bytes for 3 of input; the loop doubles it when iconv runs out of room.
  std::string out(from.size() * 4 + 16, '\0');
  char* in = from.data();
  std::size_t in_left = from.size();
  char* to = out.data();
  std::size_t to_left = out.size();
  (void)::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  while (in_left > 0) {
    if (::iconv(cd, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1)) break;
    // Only a full buffer is retried, from where iconv stopped; an invalid or cut-off sequence
    // gives up the whole text.
    if (errno != E2BIG) return std::nullopt;
    const auto done = static_cast<std::size_t>(to - out.data());
    out.resize(out.size() * 2);
    // Resizing may move the buffer, so the write pointer is rebuilt from its offset.
    to = out.data() + done;
    to_left = out.size() - done;
  }
  // Back to the initial shift state; 32 bytes hold any set's way back.
  const auto done = static_cast<std::size_t>(to - out.data());
  out.resize(done + 32);
  to = out.data() + done;
  to_left = 32;
  if (::iconv(cd, nullptr, nullptr, &to, &to_left) == static_cast<std::size_t>(-1))
    return std::nullopt;
  out.resize(static_cast<std::size_t>(to - out.data()));
  return out;
}

}  // namespace reelix
