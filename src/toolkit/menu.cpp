/*
 * Runs a vertical pick list from set-up to answer. The constructor checks its arguments and fixes
 * the window's geometry once; after that option_, the item under the bar, is the state that
 * drawing, help and key handling share. The modal loop hands events to handle(), which moves the
 * bar, records an answer or raises the F10 flag, and draw() repaints the whole window from the
 * members. DBMENU wraps this in a second loop, because F10 also ends a pass of the modal loop
 * although nothing has been chosen yet.
 */
#include "toolkit/menu.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/fault.h"
#include "storage/text.h"
#include "toolkit/menu_layout.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

// The bar is bright white on black whatever the palette.
constexpr ColourPair kBar{code::W | code::HIGH, code::N};

}  // namespace

int MenuAnswer::TABBED() const {
  switch (how) {
    case MenuExit::tab:
      return 1;
    case MenuExit::back_tab:
      return -1;
    default:
      return 0;
  }
}

// n_ is counted from the member chc_, not from CHC, which has been moved from by then; chc_ must
// therefore stay declared before n_.
Menu::Menu(const Runtime& rt, const std::string& HEADER, std::vector<std::string> CHC,
           std::string VAL_KEY, const MenuLook& look, const MenuOptions& options)
    : header_(HEADER),
      chc_(std::move(CHC)),
      val_key_(std::move(VAL_KEY)),
      look_(look),
      hlpinf_(options.HLPINF),
      tab_(options.TAB),
      esc_abort_(options.ESC_ABORT),
      f10_(static_cast<bool>(options.F10)),
      wcol_(rt.pub.COLAR ? rt.pub.colours.RED : rt.pub.colours.WHITE),
      shadow_(shadow_look(rt)),
      f10_caption_{rt.pub.colours.RED, rt.pub.colours.CYAN},
      n_(static_cast<int>(chc_.size())) {
  // Comes before the layout, which takes the item length from front(); that call is undefined on
  // an empty vector.
  if (chc_.empty()) throw RuntimeFault(FaultKind::miscellaneous, "menu without items", "DBMENU");
  if (options.STRTNO < 1 || options.STRTNO > n_)
    throw RuntimeFault(FaultKind::miscellaneous, "menu start item out of range", "DBMENU",
                       std::to_string(options.STRTNO));
  m_ = menu_layout(header_, {.items = n_, .item_length = static_cast<int>(chc_.front().size())},
                   options.WINDPOS);
  option_ = options.STRTNO;
}

// Four items of length 20 under a heading, centred, give STARTROW 6, STARTCOL 30, LRR 10 and LRC
// 50, so clicks count on rows 6 to 9 and columns 30 to 49.
Rect Menu::click_area() const {
  return {m_.STARTROW, m_.STARTCOL, m_.LRR - 1, m_.LRC - 1};
}

Point Menu::first_pointer() const {
  return {row_of(option_), m_.STARTCOL + m_.WINDWID / 2 - 1};
}

// The layout is not computed again, so the new text has to keep the common item length. at()
// throws for a number outside the list before the hot letters are touched.
void Menu::rename(int item, std::string text, char hot) {
  const auto i = static_cast<std::size_t>(item - 1);
  chc_.at(i) = std::move(text);
  if (val_key_.size() <= i) val_key_.resize(i + 1, ' ');
  val_key_[i] = hot;
}

void Menu::draw(Canvas& canvas) const {
  const ColourPair items{look_.FORE, look_.BACK};
  draw_window(canvas,
              {.rect = {m_.ULR, m_.ULC, m_.LRR, m_.LRC},
               .FRAME = look_.FRAME,
               .colour = items,
               .SHADOW = look_.SHADOW},
              shadow_);
  // Heading and separator go over the finished window, so draw_window has to come first.
  if (m_.heading) {
    const ColourPair heading{look_.HFORE, look_.HBACK};
    canvas.fill({m_.ULR + 1, m_.ULC + 1, m_.ULR + 1, m_.ULC + m_.WINDWID - 1}, heading);
    // Centred on the heading line; half a column rounds to the left.
    const double centre = (m_.WINDWID - static_cast<double>(header_.size())) / 2;
    // floor() matters for a heading wider than the window: -1.5 becomes -2, where the cast alone
    // would give -1.
    canvas.text(m_.ULR + 1, m_.ULC + 1 + static_cast<int>(std::floor(centre)), header_, heading);
    // The line is WINDWID + 1 characters long, from ULC to LRC, so its two ends replace the
    // frame's side characters with junctions.
    if (std::string_view sep = separator_chars(look_.FRAME); !sep.empty()) {
      std::string line(1, sep[0]);
      line.append(static_cast<std::size_t>(m_.WINDWID - 1), sep[1]);
      line.push_back(sep[2]);
      canvas.text(m_.ULR + 2, m_.ULC, line, items);
    }
  }
  // The item under the bar is written in one colour pair, without its hot letter marked.
  for (int i = 1; i <= n_; ++i) {
    if (i == option_)
      canvas.text(row_of(i), m_.STARTCOL, chc_[static_cast<std::size_t>(i - 1)], kBar);
    else
      draw_item(canvas, i);
  }
  if (f10_) canvas.text(m_.LRR, m_.ULC + 2, "F10 Modify", f10_caption_);
}

void Menu::draw_item(Canvas& canvas, int item) const {
  const auto i = static_cast<std::size_t>(item - 1);
  const int row = row_of(item);
  canvas.text(row, m_.STARTCOL, chc_[i], {look_.FORE, look_.BACK});
  if (i >= val_key_.size()) return;
  // The search is in upper case but the letter is drawn as the item spells it. The first match is
  // marked: T in "List by title" falls on the t of "List", offset 3.
  const std::size_t p = upper(chc_[i]).find(val_key_[i]);
  if (p == std::string::npos) return;  // a letter the item lacks is not marked at all
  canvas.text(row, m_.STARTCOL + static_cast<int>(p), std::string(1, chc_[i][p]),
              {wcol_, look_.BACK});
}

// The pointer is sent to the bar's row as well, so that the mouse carries on from where the keys
// left the bar.
Handled Menu::move_bar(int item) {
  option_ = item;
  return Handled::changed(Point{row_of(option_), m_.STARTCOL});
}

// Without a fixed topic, the first four characters of the item under the bar serve: " Search
// titles" asks for "SEAR".
std::string Menu::help_topic() const {
  if (!hlpinf_.empty()) return hlpinf_;
  return upper(ltrim(chc_[static_cast<std::size_t>(option_ - 1)]).substr(0, 4));
}

// The order of the tests is the priority: F10, hot letters, movement keys, Esc or right click,
// choosing, and last a plain pointer move. A hot letter moves the bar without choosing.
Handled Menu::handle(const Event& event) {
  int k = event.key;
  if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
  // Key 0 means no key and codes from 256 up do not fit a char, so neither is looked up. With a
  // duplicate letter the first item wins.
  const std::size_t hot =
      k > 0 && k < 256 ? val_key_.find(static_cast<char>(k)) : std::string::npos;
  const bool field_key = tab_ && (k == key::tab || k == key::ctrl_enter || k == key::shift_tab);
  // With STARTROW 6, a pointer on row 8 gives item 3; 0 stands for no move over the items.
  const int pointed = event.pointer_moved && event.over_items ? event.row - m_.STARTROW + 1 : 0;

  if (k == key::f(10) && f10_) {
    f10_pressed_ = true;
    return Handled::done();
  }
  if (hot != std::string::npos && hot < static_cast<std::size_t>(n_))
    return move_bar(static_cast<int>(hot) + 1);
  if (k == key::up) return move_bar(option_ == 1 ? n_ : option_ - 1);
  if (k == key::down || k == ' ') return move_bar(option_ == n_ ? 1 : option_ + 1);
  if (k == key::home || k == key::pgup) return move_bar(1);
  if (k == key::pgdn || k == key::ctrl('P')) return move_bar(n_);
  if (k == key::esc || event.right_click) {
    // Without ESC_ABORT the menu stays open and the bar goes to the last item, so answer_ is left
    // alone.
    if (!esc_abort_) return move_bar(n_);
    answer_ = {.item = std::nullopt, .how = MenuExit::escape};
    return Handled::done();
  }
  if (k == key::enter || field_key || event.click) {
    // The answer is the item under the bar, for a click too; the row clicked is not read here.
    MenuExit how = MenuExit::enter;
    if (field_key) how = k == key::tab ? MenuExit::tab : MenuExit::back_tab;
    if (k != key::enter && !field_key) how = MenuExit::click;
    answer_ = {.item = option_, .how = how};
    return Handled::done();
  }
  // Moves along the bar's own row are ignored; otherwise each would redraw the menu and pull the
  // pointer back to STARTCOL.
  if (pointed >= 1 && pointed <= n_ && pointed != option_) return move_bar(pointed);
  return Handled::nothing();
}

MenuLook MenuLook::blue_on_grey(const Palette& p) {
  return {
      .FRAME = 4, .FORE = p.BLUE, .BACK = p.GREY, .HFORE = p.WHITE, .HBACK = p.PURPLE, .SHADOW = 2};
}

MenuLook MenuLook::black_on_cyan(const Palette& p) {
  return {
      .FRAME = 4, .FORE = p.BLACK, .BACK = p.CYAN, .HFORE = p.WHITE, .HBACK = p.BLUE, .SHADOW = 2};
}

MenuAnswer DBMENU(Runtime& rt, const std::string& HEADER, const std::vector<std::string>& CHC,
                  const std::string& VAL_KEY, const MenuLook& look, const MenuOptions& options) {
  Proc guard(rt.procs, "DBMENU");
  // Built before the cursor is hidden, so a fault over the arguments leaves the cursor as it was.
  Menu menu(rt, HEADER, CHC, VAL_KEY, look, options);
  rt.screen.cursor_on(false);
  ModalLoop loop(rt, "DBMENU", menu.click_area());
  rt.pub.MOUSE = loop.mouse();
  loop.place_pointer(menu.first_pointer());
  for (;;) {
    loop.run(menu);
    if (!menu.wants_f10()) return menu.answer();
    // The flag must be cleared before the next pass, since it is tested ahead of the answer and
    // would hide a real choice. run() starts by drawing, which brings renamed items onto the
    // screen.
    menu.f10_done();
    options.F10(menu);
  }
}

}  // namespace reelix
