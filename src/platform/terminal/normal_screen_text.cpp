/*
 * Builds strings for the caller to send: both public functions pass their bytes through one glyph
 * helper, and the screen version adds colour sequences and line ends around them.
 */
#include "platform/terminal/normal_screen_text.h"

#include "codec/cp437.h"

namespace reelix {

namespace {

void append_glyph(std::string& out, std::uint8_t byte, bool utf8) {
  if (utf8)
    append_utf8(out, cp437_to_unicode(byte));
  else
    out.push_back(cp437_to_ascii(byte));
}

std::string sgr(const CellColours& c, ColourDepth depth) {
  // The leading 0 resets everything, so bold, blink or reverse from the cell before can't carry
  // over.
  std::string s = "\x1b[0";
  if (depth != ColourDepth::none) {
    // Colours 0-7 become 30-37 and 8-15 become 90-97: 12 gives 94.
    s += ';' + std::to_string(c.fg < 8 ? 30 + c.fg : 90 + c.fg - 8);
    s += ';' + std::to_string(40 + c.bg);
  }
  if (c.bold) s += ";1";
  if (c.blink) s += ";5";
  if (c.reverse) s += ";7";
  s += 'm';
  return s;
}

}  // namespace

std::string console_bytes(std::string_view cp437, bool utf8) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    auto byte = static_cast<std::uint8_t>(c);
    switch (byte) {
      case '\a':
      case '\b':
      case '\t':
      case '\n':
      case '\r':
        out.push_back(c);
        break;
      default:
        append_glyph(out, byte, utf8);
    }
  }
  return out;
}

std::string kept_screen_bytes(const CellImage& cells, ColourDepth depth, bool utf8, int rows,
                              int indent) {
  std::string out;
  // A count of 0 or less gives an empty string.
  for (int row = 0; row < rows && row < kRows; ++row) {
    out.append(static_cast<std::size_t>(indent > 0 ? indent : 0), ' ');
    bool first = true;
    std::uint8_t attr = 0;
    for (int col = 0; col < kCols; ++col) {
      const Cell& cell = cells[static_cast<std::size_t>(row * kCols + col)];
      // Attribute 0 is a real value, so `first` makes a row starting with it still get its
      // sequence.
      if (first || cell.attr != attr) {
        out += sgr(cell_colours(cell.attr, depth), depth);
        attr = cell.attr;
        first = false;
      }
      append_glyph(out, cell.ch, utf8);
    }
    // Resetting before the line break keeps the last cell's background out of the next row's
    // indent.
    out += "\x1b[0m\r\n";
  }
  return out;
}

}  // namespace reelix
