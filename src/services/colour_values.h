// Colours as values: a ColourCode is a palette colour (N B G BG R RB GR W) with its
// intensity and blink flags, or-ed together; a ColourPair is a foreground on a background;
// a Colour is what the screen is set to: the standard pair, and the enhanced one or not.
#pragma once

#include <cstdint>
#include <optional>

namespace reelix {

// The bits a code gives an attribute's foreground: colour 0..7, 8 intensity, 128 blink.
struct ColourCode {
  std::uint8_t bits = 0;

  friend constexpr ColourCode operator|(ColourCode a, ColourCode b) {
    return {static_cast<std::uint8_t>(a.bits | b.bits)};
  }
  friend constexpr bool operator==(ColourCode, ColourCode) = default;
};

// The colour letters and the two flags, for the few colours that do not come from the
// palette (the menu bar, the window shadow, the start-up colour).
namespace code {
inline constexpr ColourCode N{0x00};   // black
inline constexpr ColourCode B{0x01};   // blue
inline constexpr ColourCode G{0x02};   // green
inline constexpr ColourCode BG{0x03};  // cyan
inline constexpr ColourCode R{0x04};   // red
inline constexpr ColourCode RB{0x05};  // magenta
inline constexpr ColourCode GR{0x06};  // brown, with HIGH yellow
inline constexpr ColourCode W{0x07};   // light grey, with HIGH white
inline constexpr ColourCode HIGH{0x08};
inline constexpr ColourCode BLINK{0x80};
}  // namespace code

struct ColourPair {
  ColourCode fore;
  ColourCode back;

  // Background * 16 + foreground. The background has only the eight base colours, so
  // intensity or blink given with it go to the foreground.
  constexpr std::uint8_t attribute() const {
    return static_cast<std::uint8_t>(fore.bits | (back.bits & 0x88) | ((back.bits & 0x07) << 4));
  }
  friend constexpr bool operator==(ColourPair, ColourPair) = default;
};

struct Colour {
  std::uint8_t standard;
  std::optional<std::uint8_t> enhanced;  // nothing: the enhanced colour stays as it was

  // The same pair for both, as nearly every screen sets its colour.
  constexpr Colour(ColourCode fore, ColourCode back) : Colour(ColourPair{fore, back}) {}
  constexpr explicit Colour(ColourPair both) : Colour(both, both) {}
  constexpr Colour(ColourPair standard_pair, ColourPair enhanced_pair)
      : Colour(standard_pair.attribute(), enhanced_pair.attribute()) {}

  // One pair alone sets the standard colour only.
  static constexpr Colour standard_only(ColourPair pair) { return {pair.attribute(), {}}; }
  // A colour as the screen holds it, or as it was found on a cell.
  static constexpr Colour attributes(std::uint8_t standard,
                                     std::optional<std::uint8_t> enhanced = std::nullopt) {
    return {standard, enhanced};
  }

  friend constexpr bool operator==(const Colour&, const Colour&) = default;

 private:
  constexpr Colour(std::uint8_t standard_attr, std::optional<std::uint8_t> enhanced_attr)
      : standard(standard_attr), enhanced(enhanced_attr) {}
};

}  // namespace reelix
