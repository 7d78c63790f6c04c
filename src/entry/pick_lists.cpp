#include "entry/pick_lists.h"

#include <array>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/sound.h"
#include "entry/field_checks.h"
#include "entry/form_fields.h"
#include "entry/labels.h"
#include "entry/pick_codes.h"
#include "services/edit_buffer.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "services/screen_guards.h"
#include "storage/text.h"
#include "toolkit/canvas.h"
#include "toolkit/menu.h"
#include "toolkit/pad.h"
#include "toolkit/pause.h"

namespace reelix {

namespace {

using catalogue::FieldId;

constexpr std::array<std::string_view, 14> kTypes = {
    "Adventure", "Adult", "Comedy", "Classic", "Drama",     "Family", "General",
    "Horror",    "Music", "Sci-Fi", "Sports",  "Self-help", "War",    "Western",
};

constexpr int kFirstLabel = 15;  // the two user entries of the types list
constexpr int kOther = 17;       // its last entry

std::string stored(const Runtime& rt, FieldId id) {
  return rt.work.read_field(catalogue::name(id));
}

// Equal as the exact comparison has it: after trailing blanks are removed.
bool exactly(std::string_view a, std::string_view b) {
  return rtrim(a) == rtrim(b);
}

// A list open over the form: the screen (and cursor) saved, a blinking marker just
// left of the field while the menu runs.
class OpenList {
 public:
  OpenList(Runtime& rt, const FormField& field)
      : rt_(rt), field_(field), saved_(rt.screen, SavedScreen::Cursor::restored) {
    const Palette& p = rt_.pub.colours;
    mark("_", {p.BLUE | p.BLINK, p.GREY});
  }

  // DBMENU at the top right with the form's Tab keys; Esc cannot leave it, so there is
  // always an entry chosen. Tab, Shift+Tab and Ctrl+Enter set the form's direction.
  int choose(const std::string& heading, const std::vector<std::string>& CHC,
             const std::string& VAL_KEY, int start, const std::string& topic,
             std::function<void(Menu&)> f10 = {}) {
    const Palette& p = rt_.pub.colours;
    const MenuAnswer answer = DBMENU(rt_, heading, CHC, VAL_KEY, MenuLook::black_on_cyan(p),
                                     {.WINDPOS = Placement::top_right(),
                                      .STRTNO = start,
                                      .HLPINF = topic,
                                      .TAB = true,
                                      .ESC_ABORT = false,
                                      .F10 = std::move(f10)});
    if (answer.TABBED() != 0) rt_.pub.TABBED = answer.TABBED();
    return answer.item.value_or(start);
  }

  void remove_marker() {
    const Palette& p = rt_.pub.colours;
    mark(" ", {p.RED, p.GREY});
  }

  // The form comes back with the field's new value on it.
  void close() {
    saved_.restore();
    const Palette& p = rt_.pub.colours;
    const std::string value = stored(rt_, field_.field);
    rt_.screen.say_in(field_.row, field_.col,
                      EditBuffer::shown(value, field_.picture, catalogue::size(field_.field)),
                      {p.BLUE, p.GREY});
    WHOOSH(rt_, "d");
    rt_.screen.cursor_on(true);
  }

 private:
  // The marker's cell, just left of the field.
  void mark(const std::string& marker, ColourPair colour) {
    Canvas canvas(rt_.screen.video());
    canvas.text(field_.row, field_.col - 1, marker, colour);
  }

  Runtime& rt_;
  const FormField& field_;
  SavedScreen saved_;
};

char hot_letter(std::string_view label) {
  const std::string name = trim(label);
  return name.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
}

// What entry `option` of the types list stores: the user entries as they are named now.
std::string type_name(const Runtime& rt, int option) {
  if (option == kFirstLabel) return trim(rt.pub.USR_DEF1);
  if (option == kFirstLabel + 1) return trim(rt.pub.USR_DEF2);
  return std::string(kTypes.at(static_cast<std::size_t>(option - 1)));
}

// Speeds and ratings: a code per entry, the first entry when the stored code is none.
template <std::size_t N>
void code_list(Runtime& rt, const FormField& field, const std::array<PickCode, N>& codes,
               int LONGEST, const std::string& heading, const std::string& VAL_KEY,
               const std::string& topic) {
  const FieldId id = field.field;
  const std::string value = trim(stored(rt, id));
  int start = 1;
  std::vector<std::string> CHC;
  for (std::size_t i = 0; i < N; ++i) {
    if (exactly(value, codes[i].code)) start = static_cast<int>(i) + 1;
    CHC.push_back(PADFUNC(codes[i].text, LONGEST));
  }
  OpenList list(rt, field);
  const int OPTION = list.choose(heading, CHC, VAL_KEY, start, topic);
  list.remove_marker();
  rt.work.store_field(catalogue::name(id), codes[static_cast<std::size_t>(OPTION - 1)].code);
  list.close();
}

}  // namespace

void GETTYPE(Runtime& rt) {
  Proc guard(rt.procs, "GETTYPE");
  rt.screen.cursor_on(false);
  WHOOSH(rt, "u");
  std::vector<std::string> CHC(kTypes.begin(), kTypes.end());
  CHC.push_back(trim(rt.pub.USR_DEF1));
  CHC.push_back(trim(rt.pub.USR_DEF2));
  CHC.emplace_back("Other");
  std::string VAL_KEY = "ATCLDFGHMSPEWN";
  VAL_KEY += hot_letter(rt.pub.USR_DEF1);
  VAL_KEY += hot_letter(rt.pub.USR_DEF2);
  VAL_KEY += 'O';

  // The last equal entry wins; a type typed through "Other" matches none of them.
  const std::string type = stored(rt, FieldId::TYPE);
  int ST_TYPE = kOther;
  for (std::size_t i = 0; i < CHC.size(); ++i)
    if (exactly(type, CHC[i])) ST_TYPE = static_cast<int>(i) + 1;
  const int LONGEST = 10;
  for (std::string& entry : CHC) entry = PADFUNC(entry, LONGEST);

  constexpr const FormField& field = form_field_of(FieldId::TYPE);
  OpenList list(rt, field);
  // F10 renames the two user entries in place while the list stays open.
  auto modify_labels = [&rt, width = static_cast<int>(CHC.front().size())](Menu& menu) {
    const MenuLook& look = menu.look();
    MODTYPE(rt, menu.row_of(kFirstLabel), menu.layout().STARTCOL, look.FORE, look.BACK,
            menu.hot_colour(), width, false);
    menu.rename(kFirstLabel, PADFUNC(trim(rt.pub.USR_DEF1), width, false),
                hot_letter(rt.pub.USR_DEF1));
    menu.rename(kFirstLabel + 1, PADFUNC(trim(rt.pub.USR_DEF2), width, false),
                hot_letter(rt.pub.USR_DEF2));
  };
  const int OPTION = list.choose("Types", CHC, VAL_KEY, ST_TYPE, "TYPES", modify_labels);
  list.remove_marker();
  const std::string name(catalogue::name(FieldId::TYPE));
  if (OPTION != kOther)
    rt.work.store_field(name, type_name(rt, OPTION).substr(0, catalogue::size(FieldId::TYPE)));
  list.close();

  if (OPTION == kOther) {
    if (trim(stored(rt, FieldId::TYPE)).empty()) rt.work.store_field(name, "Other");
    rt.forms.get_field(rt, field.row, field.col, name, std::string(field.picture), check_type);
    rt.forms.read(rt);
  }
}

void GETSPEED(Runtime& rt) {
  Proc guard(rt.procs, "GETSPEED");
  rt.screen.cursor_on(false);
  WHOOSH(rt, "u");
  code_list(rt, form_field_of(FieldId::SPEED), kSpeedCodes, 15, "Speeds", "SLEPD", "SPEEDS");
}

void GETRATE(Runtime& rt) {
  Proc guard(rt.procs, "GETRATE");
  rt.screen.cursor_on(false);
  WAITASEC(rt, 0.08);
  WHOOSH(rt, "u");
  code_list(rt, form_field_of(FieldId::RATING), kRatingCodes, 9, "Ratings", "NGP3R7X", "RATINGS");
}

}  // namespace reelix
