#include "devices/cursor.h"

#include <bit>
#include <cstdint>

#include "services/runtime.h"

namespace reelix {

namespace {

// A PC cursor is hidden by setting bit 5 of its start line (the shape 2000h), so the
// token keeps visibility with the shape, as the BIOS does.
constexpr std::uint8_t kHiddenBit = 0x20;

}  // namespace

double SAVECURS(Runtime& rt) {
  const Cursor& c = rt.screen.video().cursor();
  std::uint8_t start = c.start_line;
  if (!c.visible) start |= kHiddenBit;
  // Byte 0 column, byte 1 row, byte 2 end line, byte 3 start line, bytes 4-7 zero.
  std::uint64_t bits =
      static_cast<std::uint64_t>(c.col & 0xFF) | static_cast<std::uint64_t>(c.row & 0xFF) << 8 |
      static_cast<std::uint64_t>(c.end_line) << 16 | static_cast<std::uint64_t>(start) << 24;
  return std::bit_cast<double>(bits);
}

void RESTCURS(Runtime& rt, double token) {
  const auto bits = std::bit_cast<std::uint64_t>(token);
  auto byte = [bits](int i) { return static_cast<std::uint8_t>(bits >> (8 * i)); };
  VideoBuffer& video = rt.screen.video();
  Cursor c = video.cursor();
  c.start_line = byte(3) & static_cast<std::uint8_t>(~kHiddenBit);
  c.end_line = byte(2);
  c.visible = (byte(3) & kHiddenBit) == 0;
  const int row = byte(1);
  const int col = byte(0);
  // The cursor is also the output position here, so a place off the screen (only a
  // token that did not come from SAVECURS has one) leaves the position alone.
  if (VideoBuffer::on_screen(row, col)) {
    c.row = row;
    c.col = col;
  }
  video.set_cursor(c);
}

SavedCursor::SavedCursor(Runtime& rt) : rt_(rt), token_(SAVECURS(rt)) {}

SavedCursor::~SavedCursor() {
  if (ends_normally()) RESTCURS(rt_, token_);
}

}  // namespace reelix
