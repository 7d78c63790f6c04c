#include "reports/search.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devices/sound.h"
#include "devices/video.h"
#include "operations/empty_notice.h"
#include "platform/key_codes.h"
#include "reports/locate_progress.h"
#include "reports/results_window.h"
#include "reports/upper_finder.h"
#include "services/catalogue.h"
#include "services/hot_key_binding.h"
#include "services/hot_key_procs.h"
#include "services/long_work.h"
#include "services/procedures.h"
#include "services/runtime.h"
#include "services/screen_guards.h"
#include "storage/catalogue_schema.h"
#include "storage/fault.h"
#include "storage/text.h"
#include "toolkit/current_colour.h"
#include "toolkit/menu.h"
#include "toolkit/pad.h"
#include "toolkit/window.h"

namespace reelix {

namespace {

using catalogue::FieldId;

enum class Match { contains, equals, remarks };

struct SearchField {
  const char* text;  // CHC
  char hot;          // VAL_KEY
  FieldId field;     // FLDNAME
  int entry_width;   // FLDPICT's length
  char picture;      // FLDPICT's symbol
  Match match;
};

constexpr std::array<SearchField, 9> kSearchFields{{
    {"Title", 'T', FieldId::TITLE, 30, 'X', Match::contains},
    {"Tape ID", 'I', FieldId::TAPE_ID, 6, 'X', Match::equals},
    {"Publisher", 'P', FieldId::PUBLISHER, 30, 'X', Match::contains},
    {"Year", 'Y', FieldId::YEAR, 4, '9', Match::contains},
    {"Type", 'E', FieldId::TYPE, 10, 'X', Match::contains},
    {"Rating", 'R', FieldId::RATING, 5, '!', Match::equals},
    {"Actor", 'A', FieldId::ACTOR, 30, 'X', Match::contains},
    {"Actress", 'S', FieldId::ACTRESS, 30, 'X', Match::contains},
    {"Remarks", 'M', FieldId::REMARK1, 30, 'X', Match::remarks},
}};

constexpr std::array<FieldId, 3> kRemarks = {FieldId::REMARK1, FieldId::REMARK2, FieldId::REMARK3};

// A catalogue field's place in the open table; a table without it is a fault, as
// reading it by name would be.
std::size_t field_number(const Table& t, FieldId id) {
  if (std::optional<std::size_t> i = t.field_index(catalogue::name(id))) return *i;
  throw RuntimeFault(FaultKind::undefined, "undefined identifier", "_1",
                     std::string(catalogue::name(id)));
}

// The record condition of a search of field `f` for SRCH_ITEM (upper case, trimmed):
// the field equals the text once trimmed and in upper case (tape ID, rating), or
// contains it in upper case (for Remarks: one of the three lines does), each field
// tested where the table holds it. Every record tested, hit or not, shows its progress,
// so the border reaches 100 on the last one.
std::function<bool()> record_condition(WorkArea& work, const SearchField& f,
                                       const std::string& SRCH_ITEM, LocateProgress& progress) {
  const Table& t = work.table();
  switch (f.match) {
    case Match::equals:
      return [&work, &SRCH_ITEM, &progress, field = field_number(t, f.field)] {
        const bool hit = upper(trim(work.field_view(field))) == SRCH_ITEM;
        const bool shown = progress(work.recno());
        return hit && shown;
      };
    case Match::contains:
      return [&work, &progress, finder = UpperFinder(SRCH_ITEM), field = field_number(t, f.field)] {
        const bool hit = finder.find(work.field_view(field)) != std::string::npos;
        const bool shown = progress(work.recno());
        return hit && shown;
      };
    case Match::remarks:
      break;
  }
  std::array<std::size_t, kRemarks.size()> lines{};
  for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = field_number(t, kRemarks[i]);
  return [&work, &progress, finder = UpperFinder(SRCH_ITEM), lines] {
    bool hit = false;
    for (std::size_t line : lines)
      hit = hit || finder.find(work.field_view(line)) != std::string::npos;
    const bool shown = progress(work.recno());
    return hit && shown;
  };
}

// The field's text in the third column: the whole text when it fits in 30 columns,
// otherwise 30 characters placed so that a match from position 15 on comes first.
std::string third_column(const std::string& V, std::string_view SRCH_ITEM) {
  const std::size_t RLEN = trim(V).size();
  const std::size_t at = find_upper(V, SRCH_ITEM);
  const std::size_t PNTR = at == std::string::npos ? 0 : at + 1;
  if (RLEN <= 30) return trim(V);
  if (PNTR < 15) return V.substr(0, 30);
  if (PNTR == 15) return V.substr(8, 30);
  return V.substr(PNTR - 1, 30);
}

// "40 entries found", "1 entry found".
std::string count_text(std::size_t hits) {
  return std::to_string(hits) + (hits == 1 ? " entry found" : " entries found");
}

// The pages of one search. The scan runs only as far as the pages shown need; the hits
// are kept as record numbers (four bytes each, in blocks, so a long list never has to
// be copied to grow), so a page seen before is drawn again from them and the scan
// goes on after the last hit when the user pages past it.
class SearchPages final : public ResultPages {
 public:
  SearchPages(Runtime& rt, const SearchField& f, const std::string& typed, int progress_col)
      : rt_(rt),
        f_(f),
        LOOKFOR(catalogue::name(f.field)),
        SRCH_ITEM(trim(upper(typed))),
        progress_(rt, progress_col),
        condition_(record_condition(rt.work, f, SRCH_ITEM, progress_)) {}
  SearchPages(const SearchPages&) = delete;
  SearchPages& operator=(const SearchPages&) = delete;

  bool show(int n) override {
    const std::size_t from = static_cast<std::size_t>(n) * kPageRows;
    int LC = kFirstResultRow;
    for (std::size_t i = from; LC < kResultRowsEnd; ++i, ++LC) {
      if (i < hits_.size())
        rt_.work.go_to(hits_[i]);
      else if (!find_next())
        break;
      show_hit(LC);
    }
    if (scanned_) show_count();
    // While the scan is on a hit there may be more: the next page finds out.
    return hits_.size() > from + kPageRows || (!scanned_ && LC == kResultRowsEnd);
  }

  int last_page() override {
    while (find_next()) {
    }
    return hits_.empty() ? 0 : static_cast<int>((hits_.size() - 1) / kPageRows);
  }

 private:
  // The next hit after the last one found, the work area on it; false once the scan
  // has reached the end.
  bool find_next() {
    if (scanned_) return false;
    bool found = false;
    if (hits_.empty()) {
      found = rt_.work.locate(condition_);
    } else {
      // A page drawn again has moved the work area off the last hit.
      if (rt_.work.recno() != hits_.back()) rt_.work.go_to(hits_.back());
      found = rt_.work.continue_locate();
    }
    if (found)
      hits_.push_back(rt_.work.recno());
    else
      scanned_ = true;
    return found;
  }

  // The hit the work area is on, at row LC.
  void show_hit(int LC) {
    say_on_results(rt_, LC, 5, rt_.work.read_field("TAPE_ID"));
    say_on_results(rt_, LC, 12, rt_.work.read_field("TITLE"));
    if (f_.match == Match::remarks) {
      for (FieldId line : kRemarks) {
        if (find_upper(rt_.work.read_field(catalogue::name(line)), SRCH_ITEM) !=
            std::string::npos) {
          LOOKFOR = catalogue::name(line);
          break;
        }
      }
    }
    const std::string SR_STR = third_column(rt_.work.read_field(LOOKFOR), SRCH_ITEM);
    say_on_results(rt_, LC, 43, SR_STR);
    const std::size_t at = find_upper(SR_STR, SRCH_ITEM);
    // A match that is not wholly in the shown text is not highlighted: its columns
    // would be someone else's characters.
    if (rt_.pub.IBM && at != std::string::npos) {
      const int SPS = 43 + static_cast<int>(at);
      const int EPS = SPS + static_cast<int>(SRCH_ITEM.size()) - 1;
      const Palette& p = rt_.pub.colours;
      NEWCOLOR(rt_, LC, SPS, LC, EPS, ColourPair{p.WHITE, p.RED});
    }
  }

  // Once the scan is done: the count centred on the bottom border, in the title's
  // colours, where it stays while the pages are turned; or, when nothing was found,
  // "No entries found" in the middle of the empty window.
  void show_count() {
    if (hits_.empty()) {
      const std::string none = "No entries found";
      say_on_results(rt_, 12, CENTER(none), none);
      return;
    }
    const std::string text = " " + count_text(hits_.size()) + " ";
    const Palette& p = rt_.pub.colours;
    rt_.screen.say_in(kResultRowsEnd, CENTER(text), text, {p.WHITE, p.RED});
  }

  Runtime& rt_;
  const SearchField& f_;
  std::string LOOKFOR;
  const std::string SRCH_ITEM;
  LocateProgress progress_;
  const std::function<bool()> condition_;
  std::deque<std::uint32_t> hits_;
  bool scanned_ = false;
};

// One search: the results window, the scan and its pages, up to the last prompt.
void show_results(Runtime& rt, const SearchField& f, const std::string& SRCH_ITEM) {
  const int progress_col = draw_results_window(
      rt, "Search Option", "Tape    T i t l e                      Search String Contents        ",
      "Searching database");
  rt.work.go_top();
  SearchPages pages(rt, f, SRCH_ITEM, progress_col);
  present_now(rt);  // the window is seen while the scan runs
  page_through(rt, pages);
}

}  // namespace

void LOC_INFO(Runtime& rt) {
  Proc guard(rt.procs, "LOC_INFO");
  rt.screen.cursor_on(false);
  WHOOSH(rt, "u");
  const OpenCatalogue catalogue(rt, false);
  if (!entries_exist(rt, "Search")) return;
  std::vector<std::string> CHC;
  std::string VAL_KEY;
  for (const SearchField& f : kSearchFields) {
    CHC.push_back(PADFUNC(f.text, 12));
    VAL_KEY.push_back(f.hot);
  }
  int STRTNO = 1;
  const Palette& p = rt.pub.colours;
  for (;;) {
    const std::optional<int> OPTION =
        DBMENU(rt, "Search Field", CHC, VAL_KEY, MenuLook::blue_on_grey(p),
               {.WINDPOS = Placement::at(10, 49),
                .STRTNO = STRTNO,
                .HLPINF = "SSTRING",
                .TAB = false,
                .ESC_ABORT = true})
            .item;
    if (!OPTION) break;
    STRTNO = *OPTION;
    const SearchField& f = kSearchFields.at(static_cast<std::size_t>(*OPTION - 1));
    std::string SRCH_ITEM(static_cast<std::size_t>(f.entry_width), ' ');

    SavedScreen entry_saved(rt.screen, SavedScreen::Cursor::restored);
    WHOOSH(rt, "u");
    DWINDOW(rt, {.rect = {8, 18, 10, 62}, .FRAME = 1, .colour = {p.BLACK, p.CYAN}, .SHADOW = 2});
    rt.screen.cursor_on(true);
    use_colour(rt, {{p.RED, p.CYAN}, {p.BLUE, p.CYAN}});
    {
      const HotKeyBinding esc(rt.keyboard, {key::esc}, "BYEBYE", BYEBYE);
      rt.screen.say(9, 20, "Search For:");
      rt.forms.get(rt, 9, 32, SRCH_ITEM, "SRCH_ITEM",
                   std::string(static_cast<std::size_t>(f.entry_width), f.picture));
      rt.forms.read(rt);
    }
    entry_saved.restore();

    if (trim(SRCH_ITEM).empty()) {
      WHOOSH(rt, "d");
      continue;
    }
    const SavedScreen SRCH_SCR(rt.screen);  // back after the falling sweep
    WHOOSH(rt, "u");
    show_results(rt, f, SRCH_ITEM);
    WHOOSH(rt, "d");
  }
  rt.screen.cursor_on(true);
}

}  // namespace reelix
