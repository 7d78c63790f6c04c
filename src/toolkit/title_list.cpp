#include "toolkit/title_list.h"

#include "devices/sound.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "toolkit/popup_list.h"

namespace reelix {

namespace {

constexpr const char* kHeader = "  TapeID    T  i  t  l  e                  Type        Year";

}  // namespace

std::string title_list_row(Runtime& rt) {
  return "  " + rt.work.read_field("TAPE_ID") + "  " + rt.work.read_field("TITLE") + "  " +
         rt.work.read_field("TYPE") + "   " + rt.work.read_field("YEAR");
}

void POPDBF(Runtime& rt, const std::string& /*caller*/, int /*line*/, const std::string& variable) {
  pick_title(rt, variable);
}

std::uint32_t pick_title(Runtime& rt, const std::string& variable) {
  if (variable != "TITL") return 0;
  Proc guard(rt.procs, "POPDBF");
  // The program has one work area, so the one selected before is the one after.
  const int start_row = rt.screen.row() <= 12 ? 12 : 2;
  const ScreenImage saved = rt.screen.save();
  WHOOSH(rt, "u");
  const Palette& p = rt.pub.colours;
  const std::string value = rt.forms.active_value();
  const std::uint32_t chosen = CLARION(
      rt, title_list_row, kHeader, start_row, 9, start_row + 10, 70, p.WHITE, p.PURPLE, p.BLACK,
      rt.pub.COLAR ? p.CYAN : p.GREY, false, static_cast<int>(value.size()), value);
  if (chosen != 0) rt.forms.assign_active(rt.work.read_field("TITLE"));
  WHOOSH(rt, "d");
  rt.screen.restore(saved);
  return chosen;
}

}  // namespace reelix
