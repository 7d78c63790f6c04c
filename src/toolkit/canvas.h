// Canvas: drawing on the video buffer with the colour given in every call — text, a
// frame of nine characters, a filled rectangle, a recoloured one. There is no current
// colour and the cursor is left where it is; what falls off the screen is dropped.
#pragma once

#include <string_view>

#include "platform/video_buffer.h"
#include "services/colour_values.h"
#include "services/rect.h"

namespace reelix {

class Canvas {
 public:
  explicit Canvas(VideoBuffer& video) : video_(video) {}

  // Bytes are code page 437, written from (row, col) on.
  void text(int row, int col, std::string_view s, ColourPair pair);
  // Corners and sides clockwise from the top-left, then the interior fill; with eight
  // characters the interior is left as it is.
  void frame(const Rect& rect, std::string_view chars, ColourPair pair);
  // Blanks in `pair`.
  void fill(const Rect& rect, ColourPair pair);
  // Only the colours change: what lies there stays readable.
  void recolour(const Rect& rect, ColourPair pair);

  const Cell& at(int row, int col) const { return video_.at(row, col); }

 private:
  VideoBuffer& video_;
};

}  // namespace reelix
