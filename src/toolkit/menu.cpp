#include "toolkit/menu.h"

#include <optional>

#include "platform/key_codes.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "storage/fault.h"
#include "storage/text.h"
#include "toolkit/colour.h"
#include "toolkit/input_step.h"
#include "toolkit/menu_layout.h"
#include "toolkit/pad.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

// The two user labels live in items 15 and 16 of the one 17-item menu, the type list.
constexpr int kLabelMenuItems = 17;
constexpr std::size_t kFirstLabel = 14;
// The bar is bright white on black whatever the palette.
constexpr Colour kBar{code::W | code::HIGH, code::N};

char first_letter(const std::string& item) {
  std::string s = upper(ltrim(item));
  return s.empty() ? ' ' : s.front();
}

class Menu {
 public:
  Menu(Runtime& rt, std::vector<std::string>& chc, std::string& val_key, ColourCode fore,
       ColourCode back, bool tab, bool esc_abort)
      : rt_(rt),
        chc_(chc),
        val_key_(val_key),
        fore_(fore),
        back_(back),
        wcol_(rt.pub.COLAR ? rt.pub.colours.RED : rt.pub.colours.WHITE),
        tab_(tab),
        esc_abort_(esc_abort),
        n_(static_cast<int>(chc.size())) {}

  void draw(const std::string& header, const MenuLook& look, const MenuOptions& o);
  std::optional<int> run(const std::string& hlpinf);

 private:
  int row_of(int item) const { return m_.STARTROW + item - 1; }
  void item_colour() { use_colour(rt_, {fore_, back_}); }
  void draw_item(int item);
  void draw_bar(int item);
  void move_bar(int item);
  std::string help_topic(const std::string& hlpinf) const;
  void modify_labels();

  Runtime& rt_;
  std::vector<std::string>& chc_;
  std::string& val_key_;
  const ColourCode fore_;
  const ColourCode back_;
  const ColourCode wcol_;
  const bool tab_;
  const bool esc_abort_;
  const int n_;
  MenuLayout m_;
  int option_ = 1;
  std::optional<InputStep> input_;
};

void Menu::draw(const std::string& header, const MenuLook& look, const MenuOptions& o) {
  rt_.screen.cursor_on(false);
  m_ = menu_layout(header, n_, static_cast<int>(chc_.front().size()), o.WINDPOS);
  DWINDOW(rt_, {.rect = {m_.ULR, m_.ULC, m_.LRR, m_.LRC},
                .FRAME = look.FRAME,
                .colour = {fore_, back_},
                .SHADOW = look.SHADOW});
  rt_.screen.cursor_on(false);

  if (m_.heading) {
    use_colour(rt_, {look.HFORE, look.HBACK});
    rt_.screen.say(m_.ULR + 1, m_.ULC + 1,
                   std::string(static_cast<std::size_t>(m_.WINDWID - 1), ' '));
    rt_.screen.say(m_.ULR + 1, m_.ULC + 1 + (m_.WINDWID - static_cast<double>(header.size())) / 2,
                   header);
    item_colour();
    if (std::string_view sep = separator_chars(look.FRAME); !sep.empty()) {
      std::string line(1, sep[0]);
      line.append(static_cast<std::size_t>(m_.WINDWID - 1), sep[1]);
      line.push_back(sep[2]);
      rt_.screen.say(m_.ULR + 2, m_.ULC, line);
    }
  }

  for (int i = 1; i <= n_; ++i) draw_item(i);
  if (n_ == kLabelMenuItems) {
    use_colour(rt_, {rt_.pub.colours.RED, rt_.pub.colours.CYAN});
    rt_.screen.say(m_.LRR, m_.ULC + 2, "F10 Modify");
    item_colour();
  }

  option_ = o.STRTNO;
  draw_bar(option_);

  // The item rows inside the frame: only a click there chooses.
  input_.emplace(rt_, "DBMENU", Rect{m_.STARTROW, m_.STARTCOL, m_.LRR - 1, m_.LRC - 1});
  rt_.pub.MOUSE = input_->mouse();
  input_->place_pointer(row_of(option_), m_.STARTCOL + m_.WINDWID / 2 - 1);
}

void Menu::draw_item(int item) {
  const auto i = static_cast<std::size_t>(item - 1);
  const int row = row_of(item);
  item_colour();
  rt_.screen.say(row, m_.STARTCOL, chc_[i]);
  if (i >= val_key_.size()) return;
  const std::size_t p = upper(chc_[i]).find(val_key_[i]);
  if (p == std::string::npos) return;  // a letter the item lacks is not marked at all
  use_colour(rt_, {wcol_, back_});
  rt_.screen.say(row, m_.STARTCOL + static_cast<int>(p), std::string(1, chc_[i][p]));
  item_colour();
}

void Menu::draw_bar(int item) {
  use_colour(rt_, kBar);
  rt_.screen.say(row_of(item), m_.STARTCOL, chc_[static_cast<std::size_t>(item - 1)]);
  item_colour();
}

void Menu::move_bar(int item) {
  draw_item(option_);
  option_ = item;
  draw_bar(option_);
  input_->place_pointer(row_of(option_), m_.STARTCOL);
}

std::string Menu::help_topic(const std::string& hlpinf) const {
  if (!hlpinf.empty()) return hlpinf;
  return upper(ltrim(chc_[static_cast<std::size_t>(option_ - 1)]).substr(0, 4));
}

void Menu::modify_labels() {
  if (!rt_.hooks.modify_labels) return;
  const int width = static_cast<int>(chc_.front().size());
  rt_.hooks.modify_labels(rt_, m_.LRR - 3, m_.STARTCOL, fore_, back_, wcol_, width, false);
  chc_[kFirstLabel] = PADFUNC(trim(rt_.pub.USR_DEF1), width, false);
  chc_[kFirstLabel + 1] = PADFUNC(trim(rt_.pub.USR_DEF2), width, false);
  if (val_key_.size() < kFirstLabel + 2) val_key_.resize(kFirstLabel + 2, ' ');
  val_key_[kFirstLabel] = first_letter(chc_[kFirstLabel]);
  val_key_[kFirstLabel + 1] = first_letter(chc_[kFirstLabel + 1]);
  item_colour();
  draw_bar(option_);
}

std::optional<int> Menu::run(const std::string& hlpinf) {
  std::optional<int> chosen;
  while (!chosen) {
    const InputPass in = input_->next(help_topic(hlpinf));
    int k = in.key;
    if (k >= 'a' && k <= 'z') k -= 'a' - 'A';
    const std::size_t hot =
        k > 0 && k < 256 ? val_key_.find(static_cast<char>(k)) : std::string::npos;
    const bool field_key = tab_ && (k == key::tab || k == key::ctrl_enter || k == key::shift_tab);
    const int pointed = in.pointer_moved && in.over_items ? in.row - m_.STARTROW + 1 : 0;

    if (in.help) {
      // the bar stays; the pointer is back where it was
    } else if (k == key::f(10) && n_ == kLabelMenuItems) {
      modify_labels();
    } else if (hot != std::string::npos && hot < static_cast<std::size_t>(n_)) {
      move_bar(static_cast<int>(hot) + 1);
    } else if (k == key::up) {
      move_bar(option_ == 1 ? n_ : option_ - 1);
    } else if (k == key::down || k == ' ') {
      move_bar(option_ == n_ ? 1 : option_ + 1);
    } else if (k == key::home || k == key::pgup) {
      move_bar(1);
    } else if (k == key::pgdn || k == key::ctrl('P')) {
      move_bar(n_);
    } else if (k == key::esc || in.right_click) {
      if (esc_abort_) break;
      move_bar(n_);
    } else if (k == key::enter || field_key || in.click) {
      if (tab_ && k == key::tab) rt_.pub.TABBED = 1;
      if (tab_ && (k == key::shift_tab || k == key::ctrl_enter)) rt_.pub.TABBED = -1;
      chosen = option_;
    } else if (pointed >= 1 && pointed <= n_ && pointed != option_) {
      move_bar(pointed);
    } else {
      rt_.keyboard.idle();
    }
  }
  input_.reset();
  return chosen;
}

}  // namespace

MenuLook MenuLook::blue_on_grey(const Palette& p) {
  return {
      .FRAME = 4, .FORE = p.BLUE, .BACK = p.GREY, .HFORE = p.WHITE, .HBACK = p.PURPLE, .SHADOW = 2};
}

MenuLook MenuLook::black_on_cyan(const Palette& p) {
  return {
      .FRAME = 4, .FORE = p.BLACK, .BACK = p.CYAN, .HFORE = p.WHITE, .HBACK = p.BLUE, .SHADOW = 2};
}

std::optional<int> DBMENU(Runtime& rt, const std::string& HEADER, std::vector<std::string>& CHC,
                          std::string& VAL_KEY, const MenuLook& look, const MenuOptions& options) {
  Proc guard(rt.procs, "DBMENU");
  if (CHC.empty()) throw RuntimeFault(FaultKind::miscellaneous, "menu without items", "DBMENU");
  if (options.STRTNO < 1 || options.STRTNO > static_cast<int>(CHC.size()))
    throw RuntimeFault(FaultKind::miscellaneous, "menu start item out of range", "DBMENU",
                       std::to_string(options.STRTNO));
  Menu menu(rt, CHC, VAL_KEY, look.FORE, look.BACK, options.TAB, options.ESC_ABORT);
  menu.draw(HEADER, look, options);
  return menu.run(options.HLPINF);
}

}  // namespace reelix
