// The rectangle of NEWCOLOR and VSCROLL: inclusive rows and columns, accepted only
// when it lies on the screen the right way up.
#pragma once

#include "platform/video_buffer.h"

namespace reelix {

struct ScreenRect {
  int top, left, bottom, right;

  bool valid() const {
    return top >= 0 && left >= 0 && bottom < kRows && right < kCols && bottom >= top &&
           right >= left;
  }
  int height() const { return bottom - top + 1; }
  int width() const { return right - left + 1; }
};

}  // namespace reelix
