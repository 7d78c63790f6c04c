// Screen: positioned text in the current colour, boxes, clearing and scrolling of a
// region, whole-screen save and restore, and the cursor, over the VideoBuffer.
// Rows and columns with a fraction use their whole part. Writes never fail: what
// falls off the screen is dropped.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/video_buffer.h"
#include "services/colour_values.h"
#include "services/rect.h"

namespace reelix {

struct ScreenImage {
  CellImage cells{};
  Cursor cursor{};
};

class Screen {
 public:
  explicit Screen(VideoBuffer& video) : video_(video) {}

  // The current colour; one without an enhanced pair leaves the enhanced colour as it was.
  void set_colour(const Colour& colour) {
    standard_ = colour.standard;
    if (colour.enhanced) enhanced_ = *colour.enhanced;
  }
  Colour colour() const { return Colour::attributes(standard_, enhanced_); }
  std::uint8_t standard() const { return standard_; }
  std::uint8_t enhanced() const { return enhanced_; }

  // Writes in the standard colour and leaves the cursor after the text; an empty text
  // only moves the cursor. Bytes are code page 437.
  void say(double row, double col, std::string_view text);
  void say_in(double row, double col, std::string_view text, std::uint8_t attr);
  // The same in a colour given with the call; the current colour is left as it is.
  void say_in(double row, double col, std::string_view text, ColourPair pair) {
    say_in(row, col, text, pair.attribute());
  }
  // Frame of nine characters: corners and sides clockwise from the top-left, then the
  // interior fill (a frame of eight draws no fill).
  void box(int top, int left, int bottom, int right, std::string_view frame);
  // n = 0 clears; n > 0 moves the contents up n lines, n < 0 down; freed lines are
  // cleared in the standard colour.
  void scroll(Rect area, int n);
  void clear() { scroll({0, 0, kRows - 1, kCols - 1}, 0); }

  ScreenImage save() const { return {video_.cells(), video_.cursor()}; }
  // Puts the cells back exactly; the cursor too when `with_cursor`.
  void restore(const ScreenImage& image, bool with_cursor = false);

  void cursor_on(bool on) { video_.show_cursor(on); }
  bool cursor_visible() const { return video_.cursor().visible; }
  int row() const { return video_.cursor().row; }
  int col() const { return video_.cursor().col; }
  void move_to(double row, double col);

  VideoBuffer& video() { return video_; }
  const VideoBuffer& video() const { return video_; }

 private:
  VideoBuffer& video_;
  std::uint8_t standard_ = 0x07;  // W/N
  std::uint8_t enhanced_ = 0x70;  // N/W
};

}  // namespace reelix
