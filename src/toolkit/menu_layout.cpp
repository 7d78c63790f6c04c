/*
 * Turns the item count, item length and placement into the window's corners and the position of
 * the first item. The sizes come first, because three of the four placements derive the corner
 * from them.
 */
#include "toolkit/menu_layout.h"

#include <array>

#include "platform/video_buffer.h"
#include "storage/fault.h"
#include "storage/text.h"

namespace reelix {

MenuLayout menu_layout(const std::string& header, MenuSize size, Placement windpos) {
  MenuLayout m;
  m.heading = trim(header).size() > 1;
  m.WINDWID = size.item_length + 1;
  m.WINDLEN = size.items + (m.heading ? 3 : 1);
  switch (windpos.kind()) {
    case Placement::Kind::right_half:
      m.ULR = (24 - m.WINDLEN) / 2;
      // A width of 30 gives columns 45 to 75, centred on 60; a width of 40 gives 39 to 79, against
      // the edge.
      m.ULC = m.WINDWID >= 40 ? 79 - m.WINDWID : (120 - m.WINDWID) / 2;
      break;
    case Placement::Kind::top_right:
      m.ULR = 2;
      m.ULC = 75 - m.WINDWID;
      break;
    case Placement::Kind::centred:
      m.ULR = 3;
      m.ULC = (79 - m.WINDWID) / 2;
      break;
    case Placement::Kind::corner:
      // The top-left corner alone is tested, not whether the rest of the window fits.
      if (!VideoBuffer::on_screen(windpos.row(), windpos.col()))
        throw RuntimeFault(FaultKind::miscellaneous, "menu placement off the screen", "DBMENU",
                           std::to_string(windpos.row()) + ", " + std::to_string(windpos.col()));
      m.ULR = windpos.row();
      m.ULC = windpos.col();
      break;
  }
  m.LRR = m.ULR + m.WINDLEN;
  m.LRC = m.ULC + m.WINDWID;
  m.STARTROW = m.ULR + (m.heading ? 3 : 1);
  m.STARTCOL = m.ULC + 1;
  return m;
}

std::string_view separator_chars(int frame) {
  static constexpr std::array<std::string_view, 5> kSeparators = {
      "\xC4\xC4\xC4", "\xC3\xC4\xB4", "\xCC\xCD\xB9", "\xC7\xC4\xB6", "\xC6\xCD\xB5"};
  // An empty view tells the caller to draw no separator; otherwise the view points into static
  // storage and outlives the call.
  if (frame < 0 || frame >= static_cast<int>(kSeparators.size())) return {};
  return kSeparators[static_cast<std::size_t>(frame)];
}

}  // namespace reelix
