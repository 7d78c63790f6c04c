#include "storage/table/code_page.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>

#include "codec/charset.h"
#include "codec/cp437.h"

namespace reelix {

namespace {

// The dBASE language drivers of single-byte code pages, by mark, with the name the C
// library's converter knows them by. Marks of multi-byte pages are left out: their
// text cannot be taken a byte at a time.
using Driver = std::pair<std::uint8_t, const char*>;  // mark, character set
constexpr Driver kDrivers[] = {
    {0x01, "CP437"},  {0x02, "CP850"},  {0x03, "CP1252"}, {0x08, "CP865"},  {0x09, "CP437"},
    {0x0A, "CP850"},  {0x0B, "CP437"},  {0x0D, "CP437"},  {0x0E, "CP850"},  {0x0F, "CP437"},
    {0x10, "CP850"},  {0x11, "CP437"},  {0x12, "CP850"},  {0x14, "CP850"},  {0x15, "CP437"},
    {0x16, "CP850"},  {0x17, "CP865"},  {0x18, "CP437"},  {0x19, "CP437"},  {0x1A, "CP850"},
    {0x1B, "CP437"},  {0x1C, "CP863"},  {0x1D, "CP850"},  {0x1F, "CP852"},  {0x22, "CP852"},
    {0x23, "CP852"},  {0x24, "CP860"},  {0x25, "CP850"},  {0x26, "CP866"},  {0x37, "CP850"},
    {0x40, "CP852"},  {0x50, "CP874"},  {0x57, "CP1252"}, {0x58, "CP1252"}, {0x59, "CP1252"},
    {0x64, "CP852"},  {0x65, "CP866"},  {0x66, "CP865"},  {0x67, "CP861"},  {0x6A, "CP737"},
    {0x6B, "CP857"},  {0x6C, "CP863"},  {0x7C, "CP874"},  {0x7D, "CP1255"}, {0x7E, "CP1256"},
    {0x86, "CP737"},  {0x87, "CP852"},  {0x88, "CP857"},  {0xC8, "CP1250"}, {0xC9, "CP1251"},
    {0xCA, "CP1254"}, {0xCB, "CP1253"}, {0xCC, "CP1257"},
};

const char* charset_of(std::uint8_t mark) {
  const auto* it = std::find_if(std::begin(kDrivers), std::end(kDrivers),
                                [mark](const Driver& d) { return d.first == mark; });
  return it != std::end(kDrivers) ? it->second : nullptr;
}

// The character each byte 0x80..0xFF of `charset` stands for; 0 where the page leaves
// the byte undefined. Nothing when the converter does not know the page.
std::optional<std::array<char32_t, 128>> upper_half(const char* charset) {
  CharsetConverter to_utf32("UTF-32LE", charset);
  if (!to_utf32.known()) return std::nullopt;
  std::array<char32_t, 128> chars{};
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::optional<std::string> out = to_utf32.convert(std::string(1, static_cast<char>(b)));
    if (!out || out->size() != 4) continue;
    const auto at = [&out](std::size_t i) {
      return static_cast<char32_t>(static_cast<unsigned char>((*out)[i]));
    };
    chars[static_cast<std::size_t>(b - 0x80)] = at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24;
  }
  return chars;
}

}  // namespace

CodePage::CodePage(std::uint8_t language_driver) {
  for (int b = 0; b < 256; ++b) {
    in_[static_cast<std::size_t>(b)] = static_cast<char>(b);
    out_[static_cast<std::size_t>(b)] = static_cast<char>(b < 0x80 ? b : '?');
  }
  const char* charset = charset_of(language_driver);
  if (charset != nullptr && std::string_view(charset) == "CP437") {
    out_ = in_;
    return;
  }
  cp437_ = false;
  const auto chars = charset != nullptr ? upper_half(charset) : std::nullopt;
  if (!chars) {
    known_ = false;
    return;
  }
  std::unordered_map<char32_t, char> table_byte;
  for (std::size_t k = 0; k < chars->size(); ++k) {
    const char32_t ch = (*chars)[k];
    const auto byte = static_cast<char>(0x80 + k);
    if (ch == 0) {
      in_[0x80 + k] = '?';
      continue;
    }
    table_byte.emplace(ch, byte);
    const std::optional<std::uint8_t> screen = unicode_to_cp437(ch);
    // Bytes below 0x80 are the same in every page, so only the upper half can take it.
    in_[0x80 + k] = screen && *screen >= 0x80 ? static_cast<char>(*screen) : '?';
  }
  for (std::size_t b = 0x80; b < 256; ++b) {
    auto it = table_byte.find(cp437_to_unicode(static_cast<std::uint8_t>(b)));
    out_[b] = it != table_byte.end() ? it->second : '?';
  }
}

void CodePage::translate(std::string& bytes, const Map& map) const {
  if (cp437_) return;
  std::transform(bytes.begin(), bytes.end(), bytes.begin(),
                 [&map](char c) { return map[static_cast<unsigned char>(c)]; });
}

std::string CodePage::as_stored(std::string_view cp437) const {
  std::string s(cp437);
  from_cp437(s);
  to_cp437(s);
  return s;
}

}  // namespace reelix
