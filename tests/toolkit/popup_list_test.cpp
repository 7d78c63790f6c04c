// The pop-up record list over a small catalogue: where it opens, paging and the
// one-line scroll at the page edges, search as you type, and what it returns.
#include "toolkit/popup_list.h"

#include "platform/key_codes.h"
#include "storage/text.h"
#include "support/cp437_text.h"
#include "support/headless_catalogue.h"
#include "support/screen_picture.h"
#include "toolkit/title_list.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::cp437;
using testing::numbered;
using testing::Record;
using testing::screen_shows;
using testing::ToolkitTest;

// An attribute byte holds the background in its high four bits and the foreground in the low four:
// 0x5F is bright white (F) on purple (5), and 0x30 is black (0) on cyan (3).
constexpr std::uint8_t kWindow = 0x5F;     // "&white/&purple"
constexpr std::uint8_t kHighlight = 0x30;  // "&black/&cyan"

// The arguments come title first, while a list row shows the tape id first; row() puts the fields
// in screen order.
Record entry(const char* title, const char* tape, const char* type, const char* year) {
  return {{"TITLE", title}, {"TAPE_ID", tape}, {"TYPE", type}, {"YEAR", year}};
}

// Stored in this order; in title order they are Alien, Bambi, Batman, Casablanca,
// Star Wars, Stardust, Zorro.
const std::vector<Record> kSeven = {
    entry("Star Wars", "12", "Sci-Fi", "1977"), entry("Alien", "3", "Horror", "1979"),
    entry("Batman", "A7", "Action", "1989"),    entry("Zorro", "40", "Western", "1975"),
    entry("Bambi", "5", "Cartoon", "1942"),     entry("Stardust", "77", "Fantasy", "2007"),
    entry("Casablanca", "1", "Drama", "1942"),
};

// A list row as written: two blanks, tape id (6), two blanks, title (30), two blanks,
// type (10), three blanks, year (4), then one blank to the row's 60 columns.
std::string row(const Record& r) {
  // A field the record lacks counts as empty. resize() both pads and cuts, so the result is
  // exactly width bytes: "12" at width 6 becomes "12" and four blanks.
  auto field = [&r](const char* name, std::size_t width) {
    std::string v = r.count(name) ? r.at(name) : "";
    v.resize(width, ' ');
    return v;
  };
  // The widths add up to 2+6+2+30+2+10+3+4+1 = 60, the length of what shown() reads, so the two
  // can be compared whole. The title starts at offset 2+6+2 = 10.
  return "  " + field("TAPE_ID", 6) + "  " + field("TITLE", 30) + "  " + field("TYPE", 10) + "   " +
         field("YEAR", 4) + " ";
}

// The fixture has the same name as the widget under test and hides it inside this unnamed
// namespace, so the widget itself has to be written reelix::PopupList.
class PopupList : public ToolkitTest {
 protected:
  // Records are stored in the order given, and that order sets the record numbers the tests
  // expect: with kSeven, Star Wars is record 1 and Zorro is record 4.
  void catalogue(const std::vector<Record>& records) { testing::make_catalogue(rt(), records); }

  // Runs the list until a key leaves it and returns the record number of the chosen title, or 0
  // when nothing was chosen. The keys and checks must be scripted on the console before this call,
  // since they are played while it runs. The default text is 30 blanks, the same length as POPLEN.
  std::uint32_t open(const std::string& popval = std::string(30, ' ')) {
    const Palette& p = rt().pub.colours;
    // The window is given as top, left, bottom, right. Inside rows 12 to 22 and columns 9 to 71
    // lie the header on row 13, the five list rows on 15 to 19, the search field on 21 and the
    // scroll bar in column 70. The helpers below have these places written in as numbers, so a
    // change of the window means a change there too.
    return CLARION(rt(), {.EXPR = title_list_row,
                          .TTL = "  TapeID    T  i  t  l  e                  Type        Year",
                          .window = {12, 9, 22, 71},
                          .RCOL = {p.WHITE, p.PURPLE},
                          .ECOL = {p.BLACK, p.CYAN},
                          .POPLEN = 30,
                          .POPVAL = popval});
  }

  // Rows 11 .. 23 with the frame and arrow bytes shown as plain characters:
  // # full block, ~ upper half, _ lower half, - line, % dark shade, ^ and ! the arrows.
  std::vector<std::string> picture() {
    // One row above and one below the window are taken as well, at full width, so that anything
    // drawn outside the frame shows up in a comparison.
    std::vector<std::string> out;
    for (int r = 11; r <= 23; ++r) {
      std::string s = text(r, 0, 79);
      for (char& c : s) {
        // Without the cast, a platform where char is signed would give bytes such as 0xDB a
        // negative value, and those cases would not match.
        switch (static_cast<unsigned char>(c)) {
          case 0xDB:
            c = '#';
            break;
          case 0xDF:
            c = '~';
            break;
          case 0xDC:
            c = '_';
            break;
          case 0xC4:
            c = '-';
            break;
          case 0xB2:
            c = '%';
            break;
          case 0x18:
            c = '^';
            break;
          case 0x19:
            c = '!';
            break;
          default:
            break;
        }
      }
      out.push_back(s);
    }
    return out;
  }

  // The list row (1 .. 5) the highlight is on, 0 when none.
  int highlighted() {
    // A row counts only when both its first column (10) and its last (69) have the highlight
    // colour, so a bar drawn over part of the row is not found. The search field shares that
    // colour but lies on row 21, outside the rows 15 to 19 looked at here.
    int found = 0;
    for (int r = 1; r <= 5; ++r)
      if (attr(14 + r, 10) == kHighlight && attr(14 + r, 69) == kHighlight) {
        EXPECT_EQ(found, 0) << "two rows highlighted";
        found = r;
      }
    return found;
  }
  // List row 1 is screen row 15. Columns 10 to 69 are the 60 columns that row() builds, without
  // frame or scroll bar.
  std::string shown(int list_row) { return text(14 + list_row, 10, 69); }
  // Columns 11 to 40 are 30 places, the POPLEN that open() passes.
  std::string search_field() { return text(21, 11, 40); }
  // The count runs on through a test, so a beep is checked as a difference from a count taken
  // earlier; a refused key adds two tones.
  std::size_t tones() { return h.rig.speaker().tones().size(); }
};

// These are dots, not spaces: they match the fill_screen('.') background, so a blank written
// outside the window would be noticed.
const std::string kBlank80(80, '.');

// The typed text is "STAR" followed by blanks. A blank sorts before "D", so Star Wars comes ahead
// of Stardust and is the first title at or after the text. Only Zorro follows them, which leaves
// the last two list rows empty.
TEST_F(PopupList, OpensOnTheFirstTitleAtOrAfterTheTypedOne) {
  fill_screen('.', 0x07);
  catalogue(kSeven);
  std::vector<std::string> seen;
  console()
      .then([&] {
        // The picture has to be taken here, while the list is up and waiting for its next key; the
        // comparison with the expected rows can wait until open() has returned.
        seen = picture();
        // The window in its colours: white on purple, the header and hint yellow on
        // purple, the bar and the search field black on cyan, the scroll bar grey on
        // black with dark grey arrows on cyan.
        EXPECT_TRUE(screen_shows(
            h.video(), 12, 9,
            R"(
█▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀█
█  TapeID    T  i  t  l  e                  Type        Year ↑█
█────────────────────────────────────────────────────────────▓█
█  12      Star Wars                       Sci-Fi       1977 ▓█
█  77      Stardust                        Fantasy      2007 ▓█
█  40      Zorro                           Western      1975 ▓█
█                                                            ▓█
█                                                            ▓█
█────────────────────────────────────────────────────────────▓█
█                                ↑,↓,PgUp/Dn or Input Title  ↓█
█▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄█
)",
            R"(
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
WYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYWAW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWBW
WHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHBW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWBW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWBW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWBW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWBW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWBW
WWSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSYYYYYYYYYYYYYYYYYYYYYYYYYYYWWAW
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
)",
            {{'W', 0x5F}, {'Y', 0x5E}, {'H', 0x30}, {'S', 0x30}, {'B', 0x07}, {'A', 0x38}}));
      })
      .key(key::esc);
  EXPECT_EQ(open("STAR                          "), 0u);
  const std::vector<std::string> want = {
      kBlank80,
      ".........#~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~#........",
      ".........#  TapeID    T  i  t  l  e                  Type        Year ^#........",
      ".........#------------------------------------------------------------%#........",
      ".........#  12      Star Wars                       Sci-Fi       1977 %#........",
      ".........#  77      Stardust                        Fantasy      2007 %#........",
      ".........#  40      Zorro                           Western      1975 %#........",
      ".........#                                                            %#........",
      ".........#                                                            %#........",
      ".........#------------------------------------------------------------%#........",
      ".........#                                ^,!,PgUp/Dn or Input Title  !#........",
      ".........#_____________________________________________________________#........",
      kBlank80,
  };
  // This must stop the test when the sizes differ: had the scripted check not run, seen would be
  // empty and seen[i] below would read past its end.
  ASSERT_EQ(seen.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(seen[i], want[i]) << "row " << 11 + i;
}

TEST_F(PopupList, OpeningPlaceHighlightAndColours) {
  catalogue(kSeven);
  struct Case {
    std::string popval;
    std::string first_title;
  };
  // A text that falls between two titles opens on the later one: Bambi < "Bat" < Batman gives
  // Batman. A text after the last title wraps to the first instead of showing an empty list.
  const Case cases[] = {
      {std::string(30, ' '), "Alien"},  // an empty field: the first title
      {"star wars", "Star Wars"},       // upper case is sought
      {"Bat", "Batman"},                // between Bambi and Batman
      {"ZZZ", "Alien"},                 // past the last title: the first
      {"Casablanca", "Casablanca"},     // an exact title
  };
  for (const Case& c : cases) {
    // The check is only queued here and runs inside open() further down, after go_bottom(). It
    // holds c by reference, which works because open() plays the script within the same pass of
    // the loop.
    console().then([&] {
      EXPECT_EQ(rt().work.recno(), 4u) << "the list moves a cursor of its own";
      // The title begins at offset 10 of the row, after two blanks, six columns of tape id and two
      // more blanks.
      EXPECT_EQ(shown(1).substr(10, c.first_title.size()), c.first_title) << c.popval;
      EXPECT_EQ(highlighted(), 1) << c.popval;
      EXPECT_EQ(attr(16, 10), kWindow);
      EXPECT_EQ(attr(21, 11), kHighlight) << "the search field";
      EXPECT_EQ(attr(21, 41), 0x5E) << "the hint, yellow on purple";
      EXPECT_EQ(attr(13, 10), 0x5E) << "the header";
      EXPECT_EQ(attr(15, 70), 0x07) << "the scroll bar, grey on black";
      EXPECT_EQ(attr(13, 70), 0x38) << "its arrows, dark grey on cyan";
      EXPECT_FALSE(rt().screen.cursor_visible());
    });
    console().key(key::esc);
    // The bottom is taken in title order: Zorro is record 4, whereas the last record stored is
    // Casablanca, number 7. Starting from a record that none of the cases opens on makes a moved
    // pointer visible.
    rt().work.go_bottom();  // Zorro
    EXPECT_EQ(open(c.popval), 0u);
    EXPECT_EQ(rt().work.recno(), 4u) << "after Esc the work area's pointer is where it was";
    EXPECT_TRUE(rt().screen.cursor_visible());
  }
}

// In title order the three are Alien, Batman, Star Wars, so they fit on one page and rows 4 and 5
// stay blank. With the bar on the first title, and later on the last, keys that would go further
// must leave both page and bar alone.
TEST_F(PopupList, ThreeEntriesFillThreeRowsAndTheEdgesChangeNothing) {
  catalogue({kSeven[0], kSeven[1], kSeven[2]});
  std::vector<std::string> first;
  console().then([&] {
    first = picture();
    EXPECT_EQ(shown(4), std::string(60, ' '));
    EXPECT_EQ(shown(5), std::string(60, ' '));
  });
  // The callbacks run after this loop has ended, so k is captured by value; the other names
  // outlive open() and can be held by reference.
  for (int k : {key::pgdn, key::pgup, key::up, key::ctrl_home, key::ctrl_pgup})
    console().key(k).then([&, k] {
      EXPECT_EQ(picture(), first) << "key " << k;
      EXPECT_EQ(highlighted(), 1) << "key " << k;
    });
  // With fewer titles than rows, Ctrl-End puts the bar on the last title, row 3, and the page
  // still starts with Alien.
  console().key(key::ctrl_end).then([&] { EXPECT_EQ(highlighted(), 3); });
  for (int k : {key::down, key::pgdn, key::pgup, key::ctrl_pgdn})
    console().key(k).then([&, k] {
      EXPECT_EQ(highlighted(), 3) << "key " << k;
      EXPECT_EQ(shown(1), row(kSeven[1])) << "key " << k;
    });
  console().key(key::home).then([&] { EXPECT_EQ(highlighted(), 1); });
  console().key(key::end).then([&] { EXPECT_EQ(highlighted(), 3); });
  console().key(key::enter);
  EXPECT_EQ(open(), 1u) << "Star Wars, stored first, is third in title order";
  EXPECT_EQ(rt().work.recno(), 1u);
}

// Twelve titles on five rows give two full pages and a rest of two, so both the scroll by one line
// and the short last page are reached.
TEST_F(PopupList, TheBarScrollsTheListByOneAtThePageEdges) {
  std::vector<Record> twelve;
  for (int n = 1; n <= 12; ++n) twelve.push_back(numbered(n));
  catalogue(twelve);
  // Takes the number of the title on row 1 and the row of the bar. Rows past title 12 must be
  // blank: page(11, 2) expects titles 11 and 12, then three empty rows.
  auto page = [&](int first, int bar) {
    for (int r = 1; r <= 5; ++r) {
      const int n = first + r - 1;
      EXPECT_EQ(shown(r), n <= 12 ? row(numbered(n)) : std::string(60, ' ')) << "row " << r;
    }
    EXPECT_EQ(highlighted(), bar);
  };
  console().keys({key::down, key::down, key::down, key::down}).then([&] { page(1, 5); });
  // The bar is already on row 5, so it stays there and the list moves up by one title beneath it.
  console().key(key::down).then([&] { page(2, 5); });
  console().key(key::down).then([&] { page(3, 5); });
  console().keys({key::up, key::up, key::up, key::up}).then([&] { page(3, 1); });
  console().key(key::up).then([&] { page(2, 1); });
  console().key(key::up).then([&] { page(1, 1); });
  console().key(key::up).then([&] { page(1, 1); });  // the first title: nothing to scroll
  // A page is five titles, so the first row goes from 1 to 6 while the bar keeps its row.
  console().key(key::pgdn).then([&] { page(6, 1); });
  console().key(key::end).key(key::pgdn).then([&] { page(11, 2); });  // two left: bar to them
  console().key(key::down).then([&] { page(11, 2); });                // the last title
  console().key(key::pgdn).then([&] { page(11, 2); });
  // Page Up goes back a full five titles, from 11 to 6, and the bar stays on row 2.
  console().key(key::pgup).then([&] { page(6, 2); });
  // The last page reached this way is full: 12 - 4 = 8 is on row 1 and title 12 under the bar on
  // row 5. Paging down ended on the short page starting at 11 instead.
  console().key(key::ctrl_end).then([&] { page(8, 5); });
  console().key(key::ctrl_home).then([&] { page(1, 1); });
  console().key(key::enter);
  EXPECT_EQ(open(), 1u);
}

TEST_F(PopupList, PageUpNearTheTopShowsTheFirstPageWithTheBarKept) {
  std::vector<Record> twelve;
  for (int n = 1; n <= 12; ++n) twelve.push_back(numbered(n));
  catalogue(twelve);
  // The list opens on title 3 with 3 to 7 in view, and End puts the bar on 7. Only two titles lie
  // above, so Page Up cannot go back five; it shows 1 to 5, and the bar kept on row 5 is now on
  // title 5.
  console().key(key::end).key(key::pgup).then([&] {
    EXPECT_EQ(shown(1), row(numbered(1)));
    EXPECT_EQ(highlighted(), 5);
  });
  console().key(key::enter);
  EXPECT_EQ(open("Title 0003"), 5u);
  EXPECT_EQ(trim(rt().work.read_field("TITLE")), "Title 0005");
}

// One list is used throughout, so each step starts from the text and page the step before it left.
// The field shows letters as typed, while the search takes no account of case.
TEST_F(PopupList, TypingSeeksTheTitlesBeginningWithTheText) {
  catalogue(kSeven);
  std::size_t before = 0;
  console().key('B').then([&] {
    EXPECT_EQ(shown(1), row(kSeven[4])) << "Bambi";
    EXPECT_EQ(search_field(), "B" + std::string(29, ' '));
  });
  // Moving the bar ends the search, so the letters typed next start a new text instead of adding
  // to "B".
  console().key(key::down).then([&] {
    EXPECT_EQ(highlighted(), 2);
    EXPECT_EQ(search_field(), std::string(30, ' ')) << "a move empties the text";
  });
  console().keys({'b', 'a'}).then([&] {
    EXPECT_EQ(shown(1), row(kSeven[4]));
    EXPECT_EQ(highlighted(), 1);
    EXPECT_EQ(search_field().substr(0, 3), "ba ");
    // Taken just before the refused letter, so that the next step counts only the tones that
    // letter causes.
    before = tones();
  });
  // No title begins with "bax". The text stays "ba", which is why the "t" typed next makes "bat"
  // and finds Batman.
  console().key('x').then([&] {
    EXPECT_EQ(search_field().substr(0, 3), "ba ") << "the letter is dropped";
    EXPECT_EQ(shown(1), row(kSeven[4])) << "the list does not move";
    // The tone at index before is read on the next line, so the test must stop here if no new
    // tones were sounded.
    ASSERT_EQ(tones(), before + 2) << "the two-tone beep";
    EXPECT_EQ(h.rig.speaker().tones()[before].hz, 1000);
  });
  console().key('t').then([&] {
    EXPECT_EQ(shown(1), row(kSeven[2])) << "Batman";
    EXPECT_EQ(search_field().substr(0, 4), "bat ");
  });
  console().key(key::backspace).then([&] {
    EXPECT_EQ(search_field().substr(0, 3), "ba ");
    EXPECT_EQ(shown(1), row(kSeven[2])) << "Backspace does not search again";
  });
  // Right empties the text but leaves the page on Batman, record 3, which is what Enter then
  // returns.
  console().key(key::right).then([&] { EXPECT_EQ(search_field(), std::string(30, ' ')); });
  console().key(key::enter);
  EXPECT_EQ(open(), 3u);
}

// The list follows title order, accented titles with their base letters; a typed
// accented letter of either case finds the titles beginning with its base letter.
TEST_F(PopupList, AccentedTitlesInTheirPlaceAndTypedInEitherCase) {
  // In code page 437 each accented letter is a single byte, so the byte counts used for padding in
  // row() and for the search field are also column counts.
  const std::string uber = cp437("Über alles");
  const std::string eclair = cp437("Éclair");
  const std::vector<Record> movies = {
      entry("Zorro", "1", "", ""),        entry(uber.c_str(), "2", "", ""),
      entry(eclair.c_str(), "3", "", ""), entry("Eagle", "4", "", ""),
      entry("Ferris", "5", "", ""),       entry("Tron", "6", "", ""),
  };
  catalogue(movies);
  // Zorro is sixth in title order and falls outside the five rows.
  console().then([&] {
    EXPECT_EQ(shown(1), row(movies[3])) << "Eagle";
    EXPECT_EQ(shown(2), row(movies[2])) << "Éclair";
    EXPECT_EQ(shown(3), row(movies[4])) << "Ferris";
    EXPECT_EQ(shown(4), row(movies[5])) << "Tron";
    EXPECT_EQ(shown(5), row(movies[1])) << "Über alles";
  });
  // Typed keys of the upper half are their code page 437 bytes.
  const auto typed = [](const char* utf8) { return static_cast<unsigned char>(cp437(utf8)[0]); };
  console().key(typed("ü")).then([&] {
    EXPECT_EQ(shown(1), row(movies[1]));
    EXPECT_EQ(search_field(), cp437("ü") + std::string(29, ' '));
  });
  // Left empties the text first. The accented letter stands for E, so the text seeks "EC", which
  // passes over Eagle and finds Éclair.
  console().key(key::left).keys({typed("é"), 'C'}).then([&] {
    EXPECT_EQ(shown(1), row(movies[2]));
  });
  console().key(key::left).key(typed("É")).then([&] {  // Eagle comes first
    EXPECT_EQ(shown(1), row(movies[3]));
  });
  console().key(key::enter);
  EXPECT_EQ(open(), 4u);
}

TEST_F(PopupList, KeysWithoutMeaningBeepAndChangeNothing) {
  catalogue(kSeven);
  record_help();
  std::vector<std::string> first;
  std::size_t before = 0;
  console().then([&] {
    first = picture();
    before = tones();
  });
  // The count is taken anew after each key, so every one of these keys must add exactly two tones
  // by itself.
  for (int k : {key::tab, key::f(10), key::shift_tab, 200})
    console().key(k).then([&, k] {
      EXPECT_EQ(picture(), first) << "key " << k;
      EXPECT_EQ(tones(), before + 2) << "key " << k;
      before = tones();
    });
  // F1 is not refused: it asks for help, which record_help() collects in helps, and the list must
  // look the same afterwards.
  console().key(key::f1).then([&] { EXPECT_EQ(picture(), first); });
  console().key(key::esc);
  EXPECT_EQ(open(), 0u);
  EXPECT_EQ(helps, (std::vector<testing::HelpCall>{{"POPUP", 0, "POPUP"}}));
}

TEST_F(PopupList, TheSearchTextStopsAtItsLength) {
  // The title has four letters A, so a third "a" would still match; only the length limit can
  // refuse it.
  catalogue({entry("AAAA", "1", "", "")});
  // A list whose search text is two long: the third letter beeps however it matches.
  std::size_t before = 0;
  console().keys({'a', 'a'}).then([&] { before = tones(); });
  console().key('a').then([&] {
    EXPECT_EQ(tones(), before + 2);
    // Three columns are read: the two of the search text and the one after it, which must have
    // stayed blank.
    EXPECT_EQ(text(21, 11, 13), "aa ");
  });
  console().key(key::esc);
  // open() fixes POPLEN at 30, so the list is called directly here.
  EXPECT_EQ(CLARION(rt(), {.EXPR = title_list_row,
                           .window = {12, 9, 22, 71},
                           .RCOL = {code::W | code::HIGH, code::RB},
                           .ECOL = {code::N, code::BG},
                           .POPLEN = 2}),
            0u);
}

// The widget alone: it draws only when asked, from the state its events left, tells
// what each event did, sounds its refusals through the hook it is given, takes no
// mouse input, and leaves the work area's record pointer to its caller.
TEST_F(PopupList, TheWidgetDrawsTheStateItsEventsLeave) {
  catalogue(kSeven);
  rt().work.go_to(4);
  const Palette& p = rt().pub.colours;
  std::vector<int> refused;
  reelix::PopupList list(rt().work,
                         {.EXPR = title_list_row,
                          .window = {12, 9, 22, 71},
                          .RCOL = {p.WHITE, p.PURPLE},
                          .ECOL = {p.BLACK, p.CYAN},
                          .POPLEN = 30,
                          .POPVAL = "BAT"},
                         p, ShadowLook{}, [&](int n) { refused.push_back(n); });
  // The steps below need rows to draw, so an empty list ends the test here.
  ASSERT_FALSE(list.empty());
  Canvas canvas(h.video());
  list.draw(canvas);
  EXPECT_EQ(shown(1), row(kSeven[2])) << "Batman";
  EXPECT_EQ(highlighted(), 1);

  struct Step {
    Event event;
    Handled::Kind kind;
    const Record* first;  // on the first row once drawn
    int bar;
    // The whole list of refusals so far, not just those of this step; a step that refuses nothing
    // repeats the list of the one before.
    std::vector<int> refused;
  };
  // The steps share one widget, so their order matters. A refused key still reports changed
  // although bar and page stay as they were. The refused "q" is dropped from the text, so the
  // later "z" searches alone and brings Zorro to row 1 with the bar on it.
  const Step steps[] = {
      {{.key = key::down}, Handled::Kind::changed, &kSeven[2], 2, {}},
      {{.click = true, .row = 15, .col = 20}, Handled::Kind::nothing, &kSeven[2], 2, {}},
      {{.right_click = true}, Handled::Kind::nothing, &kSeven[2], 2, {}},
      {{.pointer_moved = true, .row = 3, .col = 3}, Handled::Kind::nothing, &kSeven[2], 2, {}},
      {{.key = 'q'}, Handled::Kind::changed, &kSeven[2], 2, {2}},  // no title begins with Q
      {{.key = key::tab}, Handled::Kind::changed, &kSeven[2], 2, {2, 2}},
      {{.key = 'z'}, Handled::Kind::changed, &kSeven[3], 1, {2, 2}},
      {{.key = key::ctrl_home}, Handled::Kind::changed, &kSeven[1], 1, {2, 2}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.event.key);
    EXPECT_EQ(list.handle(s.event).kind(), s.kind);
    list.draw(canvas);
    EXPECT_EQ(shown(1), row(*s.first));
    EXPECT_EQ(highlighted(), s.bar);
    EXPECT_EQ(refused, s.refused);
  }
  EXPECT_EQ(list.handle({.key = key::enter}).kind(), Handled::Kind::done);
  EXPECT_EQ(list.chosen(), 2u) << "Alien";
  // The widget can still be drawn after it has reported done.
  list.draw(canvas);
  EXPECT_EQ(highlighted(), 0) << "the bar is off its row once the list is left";
  EXPECT_EQ(rt().work.recno(), 4u) << "the widget never moves the work area's pointer";
}

TEST_F(PopupList, AnEmptyTableBeepsAndDrawsNothing) {
  fill_screen('.', 0x07);
  catalogue({});
  // The cells are kept before the call so that the whole screen can be compared, not just the
  // window's place.
  const ScreenImage before = rt().screen.save();
  // No key is scripted, so the call has to return by itself.
  EXPECT_EQ(open(), 0u);
  EXPECT_EQ(rt().screen.save().cells, before.cells);
  ASSERT_EQ(tones(), 1u);
  EXPECT_EQ(h.rig.speaker().tones()[0].hz, 450) << "the long low beep";
  EXPECT_TRUE(console().exhausted());
}

}  // namespace
}  // namespace reelix
