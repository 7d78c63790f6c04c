#include "reports/results_window.h"

#include <optional>

#include "services/runtime.h"
#include "toolkit/canvas.h"
#include "toolkit/key_wait.h"
#include "toolkit/linebar.h"
#include "toolkit/pad.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

// The progress after the title: two blanks, "NNN % done" and a blank.
constexpr std::size_t kProgressRoom = 13;
constexpr std::size_t kProgressGap = 2;

ColourPair rows_colour(const Palette& p) {
  return {p.BLUE, p.GREY};
}

void blank_rows(Runtime& rt) {
  Canvas(rt.screen.video())
      .fill({kFirstResultRow, 5, kResultRowsEnd - 1, 74}, rows_colour(rt.pub.colours));
}

// Row 23 cleared; unless the user quit, "Press any key to Return to Menu".
void last_line(Runtime& rt, bool quit) {
  const Palette& p = rt.pub.colours;
  rt.screen.say_in(23, 1, std::string(78, ' '), {p.WHITE, p.BLUE});
  if (!quit) rt.screen.say_in(23, 24, "Press any key to Return to Menu", {p.WHITE, p.BLUE});
}

// The page a page key leads to from `page`, when there is one.
std::optional<int> page_for(PageKey k, int page, ResultPages& pages, bool last_shown) {
  switch (k) {
    case PageKey::next:
      if (!last_shown) return page + 1;
      break;
    case PageKey::previous:
      if (page > 0) return page - 1;
      break;
    case PageKey::first:
      if (page > 0) return 0;
      break;
    case PageKey::last:
      // The search may only learn here that this page is the last: it is shown again,
      // as the last.
      if (!last_shown) return pages.last_page();
      break;
    case PageKey::other:
    case PageKey::quit:
      break;
  }
  return std::nullopt;
}

}  // namespace

int draw_results_window(Runtime& rt, const std::string& option, const std::string& header,
                        std::string_view work) {
  LINEBAR(rt, option);
  const Palette& p = rt.pub.colours;
  DWINDOW(rt, {.rect = {2, 4, 21, 75}, .FRAME = 1, .colour = {p.RED, p.GREY}, .SHADOW = 2});
  rt.screen.cursor_on(false);
  // Its trailing blanks make room for the progress.
  const std::string title = " " + std::string(work) + std::string(kProgressRoom, ' ');
  const int col = CENTER(title);
  rt.screen.say_in(2, col, title, {p.WHITE, p.RED});
  rt.screen.say_in(3, 5, header, {p.RED, p.GREY});
  rt.screen.say_in(4, 4, "\xC3" + std::string(70, '\xC4') + "\xB4", {p.RED, p.GREY});
  return col + static_cast<int>(1 + work.size() + kProgressGap);
}

void say_on_results(Runtime& rt, int row, int col, std::string_view text) {
  rt.screen.say_in(row, col, text, rows_colour(rt.pub.colours));
}

void page_through(Runtime& rt, ResultPages& pages) {
  const Palette& p = rt.pub.colours;
  int page = 0;
  bool more = pages.show(page);
  for (;;) {
    std::optional<int> to;
    if (more) {
      rt.screen.say_in(23, 17, "Press Q to Quit or any other key to view more", {p.WHITE, p.BLUE});
      const PageKey k = page_wait(rt, false);
      if (k == PageKey::quit) {
        last_line(rt, true);
        return;
      }
      to = k == PageKey::other ? page + 1 : page_for(k, page, pages, false);
    } else {
      last_line(rt, false);
      const PageKey k = page_wait(rt, true);
      if (k == PageKey::other || k == PageKey::quit) return;
      to = page_for(k, page, pages, true);
    }
    if (!to) continue;
    blank_rows(rt);
    page = *to;
    more = pages.show(page);
  }
}

}  // namespace reelix
