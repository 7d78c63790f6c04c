#include "codec/nearest_cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "codec/utf8.h"
#include "support/cp437_text.h"

namespace reelix {
namespace {

using testing::cp437;

// Each character of a UTF-8 text as its stand-in; nothing when one has none.
std::optional<std::string> nearest_text(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto decoded = decode_utf8(utf8, i);
    if (!decoded) return std::nullopt;
    const auto text = nearest_cp437(decoded->ch);
    if (!text) return std::nullopt;
    out += *text;
    i += decoded->length;
  }
  return out;
}

TEST(NearestCp437, TextsReadAsAReaderWouldWriteThemOnThePage) {
  struct Case {
    const char* language;
    std::string_view typed;
    std::string_view stored;  // UTF-8 of what code page 437 holds
  };
  // Letters the page holds stay as they are, so Kökçü is unchanged while the ş of Ayşe becomes s;
  // ő becomes ö, not a bare o.
  const Case cases[] = {
      {"Turkish", "Ayşe Kökçü", "Ayse Kökçü"},
      {"Turkish", "Çocuklar Duymasın", "Çocuklar Duymasin"},
      {"Turkish", "İSTANBUL, ĞŞ ğ", "ISTANBUL, GS g"},
      {"Polish", "Zażółć gęślą jaźń", "Zazólc gesla jazn"},
      {"Polish", "ŁÓDŹ", "LODZ"},
      {"Czech", "Příliš žluťoučký kůň", "Prílis zlutoucky kun"},
      {"Czech", "ŘEKA ČÁST Ů", "REKA CAST U"},
      {"Hungarian", "Győr ŐSZ Űr", "Györ ÖSZ Ür"},
      {"French capitals", "ÉCOLE ÊTRE À LA CÔTE ÇA ÎLE ÈVE", "ÉCOLE ETRE A LA COTE ÇA ILE EVE"},
      {"French ligatures", "Œuvre cœur", "OEuvre coeur"},
      {"Romanian", "Ștefan Țară", "Stefan Tara"},
      {"web punctuation", "“Quoted” – it’s ‘so’ … — „low“", "\"Quoted\" - it's 'so' ... - \"low\""},
      {"signs", "€5 ™ © ×", "EUR5 TM (C) x"},
      {"the page's own", "Émile ñ ¿ £ ½ ░ ═", "Émile ñ ¿ £ ½ ░ ═"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(nearest_text(c.typed), cp437(c.stored)) << c.typed;
  }
}

TEST(NearestCp437, CharactersWithoutAStandInAreRefused) {
  // ☺ is refused here although unicode_to_cp437 maps it to byte 0x01.
  for (std::string_view typed : {"日", "本", "😀", "Ж", "ש", "☺", "\x01", "\x7F"})
    EXPECT_EQ(nearest_text(typed), std::nullopt) << typed;
}

}  // namespace
}  // namespace reelix
