#include "toolkit/menu.h"

#include <functional>

#include "devices/mouse.h"
#include "platform/key_codes.h"
#include "storage/fault.h"
#include "support/screen_picture.h"
#include "support/type_list_picture.h"
#include "toolkit/menu_layout.h"
#include "toolkit/pad.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::ToolkitTest;

constexpr std::uint8_t kItem = 0x71;     // BLUE on GREY
constexpr std::uint8_t kHot = 0x74;      // RED on GREY
constexpr std::uint8_t kBar = 0x0F;      // w+ on n
constexpr std::uint8_t kHeading = 0x5F;  // WHITE on PURPLE

// Each text centred with PADFUNC (text, longest): one blank of margin each side.
std::vector<std::string> centred(std::vector<std::string> texts, int longest) {
  for (std::string& t : texts) t = PADFUNC(t, longest);
  return texts;
}

// The main loop's call: centred, Esc only moves the bar.
std::optional<int> main_menu(Runtime& rt, const std::vector<std::string>& items,
                             const std::string& keys, int start, const std::string& hlpinf = "") {
  const MenuOptions options{.WINDPOS = Placement::centred(),
                            .STRTNO = start,
                            .HLPINF = hlpinf,
                            .TAB = false,
                            .ESC_ABORT = false};
  return DBMENU(rt, "Main Menu", items, keys, MenuLook::blue_on_grey(rt.pub.colours), options).item;
}

// Blue on grey, the heading white on magenta, no shadow: a menu placed for a test.
std::optional<int> plain_menu(Runtime& rt, const std::string& header,
                              const std::vector<std::string>& items, const std::string& keys,
                              int frame, Placement windpos) {
  const MenuLook look{.FRAME = frame,
                      .FORE = code::B,
                      .BACK = code::W,
                      .HFORE = code::W | code::HIGH,
                      .HBACK = code::RB,
                      .SHADOW = 0};
  const MenuOptions options{
      .WINDPOS = windpos, .STRTNO = 1, .HLPINF = "", .TAB = false, .ESC_ABORT = false};
  return DBMENU(rt, header, items, keys, look, options).item;
}

std::vector<std::string> main_items() {
  return centred(
      {"View an entry", "Add an entry", "Edit an entry", "Delete an entry", "Search entries",
       "List entries", "Print entries", "Re-Index database", "Quit to DOS"},
      20);
}

class MainMenu : public ToolkitTest {
 protected:
  explicit MainMenu(bool colar = true) : ToolkitTest(colar) {}
  // The main loop's call: heading "Main Menu", frame 4, centred.
  void run(int start, const std::string& hlpinf = "") {
    chosen = main_menu(rt(), items, keys, start, hlpinf);
  }
  // Row 6 + i - 1 holds item i, from column 29.
  static int row_of(int item) { return 5 + item; }

  std::vector<std::string> items = main_items();
  std::string keys = "VAEDSLPRQ";
  std::optional<int> chosen;
};

TEST_F(MainMenu, WindowHeadingSeparatorAndItems) {
  console().key(key::enter);
  run(1);
  EXPECT_EQ(chosen, 1);
  // Rows 3 to 15, columns 28 to 51, the shadow two columns right and one row down; the
  // bar on item 1, each other item's hot letter marked, no "F10 Modify".
  EXPECT_TRUE(testing::screen_shows(
      h.video(), 3, 28, R"(
╒══════════════════════╕
│       Main Menu      │
╞══════════════════════╡
│    View an entry     │
│     Add an entry     │
│    Edit an entry     │
│   Delete an entry    │
│    Search entries    │
│     List entries     │
│    Print entries     │
│  Re-Index database   │
│     Quit to DOS      │
╘══════════════════════╛
)",
      R"(
iiiiiiiiiiiiiiiiiiiiiiiinn
iHHHHHHHHHHHHHHHHHHHHHHiss
iiiiiiiiiiiiiiiiiiiiiiiiss
ibbbbbbbbbbbbbbbbbbbbbbiss
iiiiiihiiiiiiiiiiiiiiiiiss
iiiiihiiiiiiiiiiiiiiiiiiss
iiiihiiiiiiiiiiiiiiiiiiiss
iiiiihiiiiiiiiiiiiiiiiiiss
iiiiiihiiiiiiiiiiiiiiiiiss
iiiiihiiiiiiiiiiiiiiiiiiss
iiihiiiiiiiiiiiiiiiiiiiiss
iiiiiihiiiiiiiiiiiiiiiiiss
iiiiiiiiiiiiiiiiiiiiiiiiss
nnssssssssssssssssssssssss
)",
      {{'i', kItem}, {'h', kHot}, {'b', kBar}, {'H', kHeading}, {'s', 0x08}, {'n', 0x07}}));
  EXPECT_FALSE(rt().screen.cursor_visible());
}

// Keys that only move the bar, followed by Enter: the choice shows where it went.
TEST_F(MainMenu, BarMovesWithWrapAround) {
  struct Case {
    int start, chosen;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {1, 9, {key::up}},
      {9, 1, {key::down}},
      {9, 1, {' '}},
      {3, 5, {key::down, key::down}},
      {5, 4, {key::up}},
      {6, 1, {key::home}},
      {6, 1, {key::pgup}},
      {2, 9, {key::pgdn}},
      {2, 9, {key::ctrl('P')}},
      {1, 9, {'q'}},
      {1, 9, {'Q'}},
      {9, 5, {'s'}},
      {1, 3, {'r', 'e'}},
      {4, 9, {key::esc}},
      {4, 4, {key::end, key::left, key::right, key::tab, key::shift_tab, key::f(10)}},
  };
  for (const Case& c : cases) {
    testing::HeadlessRuntime fresh;
    fresh.rt.pub.COLAR = true;
    set_palette(fresh.rt);
    for (int k : c.keys) fresh.console().key(k);
    fresh.console().key(key::enter);
    std::vector<std::string> chc = main_items();
    std::string vk = "VAEDSLPRQ";
    EXPECT_EQ(main_menu(fresh.rt, chc, vk, c.start), c.chosen)
        << "from " << c.start << " key " << c.keys.front();
    EXPECT_TRUE(fresh.console().exhausted());
  }
}

TEST_F(MainMenu, HotLetterOnlyMovesTheBar) {
  console().key('d');
  EXPECT_THROW(run(1), ScriptExhausted);  // still waiting for Enter
  EXPECT_EQ(rt().pub.OPTION, std::nullopt) << "the menu answers by its result alone";
  for (int c = 29; c <= 50; ++c) ASSERT_EQ(attr(row_of(4), c), kBar) << c;
  // The old item is drawn again in the item colour with its hot letter marked.
  EXPECT_EQ(attr(row_of(1), 33), kHot);  // "    View an entry     "
  EXPECT_EQ(attr(row_of(1), 34), kItem);
  EXPECT_EQ(attr(row_of(1), 29), kItem);
}

TEST_F(MainMenu, EscWithoutAbortKeepsTheMenuOpen) {
  console().key(key::esc);
  EXPECT_THROW(run(2), ScriptExhausted);
  for (int c = 29; c <= 50; ++c) ASSERT_EQ(attr(row_of(9), c), kBar) << c;
  EXPECT_EQ(attr(row_of(2), 29), kItem);
}

TEST_F(MainMenu, HelpTopicComesFromTheHighlightedItem) {
  record_help();
  const char* topics[] = {"VIEW", "ADD ", "EDIT", "DELE", "SEAR", "LIST", "PRIN", "RE-I", "QUIT"};
  for (int i = 1; i <= 9; ++i) {
    console().key(key::f1).key(key::enter);
    run(i);
    EXPECT_EQ(chosen, i);
  }
  ASSERT_EQ(helps.size(), 9u);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(helps[static_cast<std::size_t>(i)], (testing::HelpCall{"DBMENU", 0, topics[i]}));
}

TEST_F(MainMenu, GivenHelpTopicWins) {
  record_help();
  console().key(key::f1).key(key::enter);
  run(3, "SORTBY");
  ASSERT_EQ(helps.size(), 1u);
  EXPECT_EQ(helps[0].topic, "SORTBY");
}

class MonochromeMainMenu : public MainMenu {
 protected:
  MonochromeMainMenu() : MainMenu(false) {}
};

TEST_F(MonochromeMainMenu, HotLettersInWhiteAndTheBarUnchanged) {
  console().key(key::enter);
  run(1);
  EXPECT_EQ(attr(7, 34), 0x7F);  // WHITE on GREY
  EXPECT_EQ(attr(7, 35), 0x70);  // BLUE ("N") on GREY
  EXPECT_EQ(attr(6, 29), kBar);
  EXPECT_EQ(attr(4, 29), 0x0F);  // WHITE on PURPLE ("N")
}

class MouseMenu : public MainMenu {
 protected:
  MouseMenu() { console().set_mouse(true); }
};

TEST_F(MouseMenu, BarFollowsThePointerRowAndLeftReleaseChooses) {
  // Set-up places the pointer on the bar's row, column 29 + 23 / 2 - 1 = 39.
  console().at(100).mouse(row_of(3), 35);
  console().at(200).mouse(row_of(3), 35, true);
  console().at(300).mouse(row_of(3), 35, false);
  run(1);
  EXPECT_EQ(chosen, 3);
  EXPECT_TRUE(rt().pub.MOUSE);
  EXPECT_EQ(attr(row_of(3), 29), kBar);
  EXPECT_EQ(attr(row_of(1), 29), kItem);
}

// The pointer is not held to the menu on a terminal: off the items it neither moves the
// bar nor chooses, so a click meant to focus the window (on the status box, say) does
// nothing and the menu keeps waiting.
TEST_F(MouseMenu, ClickOffTheItemsChoosesNothing) {
  struct Place {
    int row, col;
  } const places[] = {
      {20, 10},  // the status box
      {22, 35},  // below the window
      {1, 35},   // above it
      {4, 35},   // the heading
      {15, 35},  // the bottom frame line
      {9, 28},   // the left frame, on an item row
      {9, 60},   // right of the window, on an item row
  };
  for (const Place& p : places) {
    testing::HeadlessRuntime fresh;
    set_palette(fresh.rt);
    fresh.console().set_mouse(true);
    fresh.console().at(100).mouse(p.row, p.col);
    fresh.console().at(200).mouse(p.row, p.col, true);
    fresh.console().at(300).mouse(p.row, p.col, false);
    std::vector<std::string> chc = main_items();
    std::string vk = "VAEDSLPRQ";
    EXPECT_THROW(main_menu(fresh.rt, chc, vk, 2), ScriptExhausted) << p.row << ", " << p.col;
    EXPECT_EQ(fresh.video().at(row_of(2), 29).attr, kBar) << p.row << ", " << p.col;
  }
}

TEST_F(MouseMenu, PointerBackOnTheItemsMovesTheBarAgain) {
  console().at(100).mouse(row_of(4), 60);  // off the window on item 4's row
  console().at(200).mouse(row_of(4), 40);  // onto item 4
  console().at(300).mouse(row_of(4), 40, true);
  console().at(400).mouse(row_of(4), 40, false);
  run(1);
  EXPECT_EQ(chosen, 4);
}

TEST_F(MouseMenu, KeyMoveTakesThePointerAlongAndHelpGivesItBack) {
  std::vector<std::pair<int, int>> seen;
  rt().hooks.help = [&](Runtime& r, const std::string&, int, const std::string&) {
    seen.emplace_back(MROW(r), MCOL(r));
    MRESET(r);  // the help viewer uses the mouse itself
  };
  console().at(100).mouse(row_of(5), 35);
  console().at(200).key(key::up);
  console().at(300).key(key::f1);
  console().at(400).key(key::enter);
  run(1);
  // Up put the pointer on the new bar row, at the item column.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], std::make_pair(row_of(4), 29));
  // After help the pointer is back on that row, so it does not pull the bar away.
  EXPECT_EQ(chosen, 4);
}

TEST_F(MouseMenu, BothButtonsReleasedOpenHelpAndChooseNothing) {
  record_help();
  console().at(100).mouse(row_of(1), 39, true, true);
  console().at(200).mouse(row_of(1), 39, false, false);
  console().at(300).key(key::enter);
  run(1);
  ASSERT_EQ(helps.size(), 1u);
  EXPECT_EQ(helps[0], (testing::HelpCall{"DBMENU", 0, "VIEW"}));
  EXPECT_EQ(chosen, 1);
}

// Both buttons rarely come up together: the one still down when help closes is the end
// of the help click, not a left click (choose) or a right click (Esc) on the menu.
TEST_F(MouseMenu, TheLastButtonOfAHelpClickDoesNothing) {
  record_help();
  for (const bool left_last : {true, false}) {
    SCOPED_TRACE(left_last ? "left last" : "right last");
    const std::int64_t t = h.clock().now_ms();
    console().at(t + 100).mouse(row_of(3), 39, true, true);
    console().at(t + 200).mouse(row_of(3), 39, left_last, !left_last);
    console().at(t + 300).mouse(row_of(3), 39);
    EXPECT_THROW(run(3), ScriptExhausted);
    EXPECT_EQ(attr(row_of(3), 29), kBar);
  }
  EXPECT_EQ(helps.size(), 2u);
}

TEST_F(MouseMenu, RightReleaseActsAsEsc) {
  console().at(100).mouse(row_of(2), 39, false, true);
  console().at(200).mouse(row_of(2), 39, false, false);
  console().at(300).key(key::enter);
  run(2);
  EXPECT_EQ(chosen, 9);
}

TEST_F(MainMenu, NoMouseLeavesMouseFalse) {
  rt().pub.MOUSE = true;
  console().key(key::enter);
  run(1);
  EXPECT_FALSE(rt().pub.MOUSE);
}

// The listings' order menu: placed by its corner, Esc allowed to leave.
class SortedByMenu : public ToolkitTest {
 protected:
  void run() {
    chosen = DBMENU(rt(), "Sorted By:", items, keys, MenuLook::blue_on_grey(rt().pub.colours),
                    {.WINDPOS = Placement::at(11, 49),
                     .STRTNO = 1,
                     .HLPINF = "SORTBY",
                     .TAB = false,
                     .ESC_ABORT = true})
                 .item;
  }
  std::vector<std::string> items{PADFUNC("Title", 12), PADFUNC("Tape ID", 12), PADFUNC("Type", 12),
                                 PADFUNC("Year", 12)};
  std::string keys = "TIPY";
  std::optional<int> chosen = 0;  // anything but what the menu returns
};

TEST_F(SortedByMenu, PlacedByRowAndColumnWithHotLettersInsideTheItems) {
  console().key('i').key(key::enter);
  run();
  EXPECT_EQ(chosen, 2);
  // Rows 11 to 18 from column 49; the hot letters where they first occur in each item
  // (Ty_P_e, _Y_ear), the bar on Tape ID.
  EXPECT_TRUE(testing::screen_shows(
      h.video(), 11, 49, R"(
╒══════════════╕
│  Sorted By:  │
╞══════════════╡
│    Title     │
│   Tape ID    │
│     Type     │
│     Year     │
╘══════════════╛
)",
      R"(
iiiiiiiiiiiiiiiinn
iHHHHHHHHHHHHHHiss
iiiiiiiiiiiiiiiiss
iiiiihiiiiiiiiiiss
ibbbbbbbbbbbbbbiss
iiiiiiiihiiiiiiiss
iiiiiihiiiiiiiiiss
iiiiiiiiiiiiiiiiss
nnssssssssssssssss
)",
      {{'i', kItem}, {'h', kHot}, {'b', kBar}, {'H', kHeading}, {'s', 0x08}, {'n', 0x07}}));
}

TEST_F(SortedByMenu, EscLeavesWithNothingChosen) {
  console().key(key::down).key(key::esc);
  run();
  EXPECT_EQ(chosen, std::nullopt);
}

TEST_F(SortedByMenu, RightReleaseLeavesWithNothingChosen) {
  console().set_mouse(true);
  console().at(100).mouse(14, 55, false, true);
  console().at(200).mouse(14, 55);
  run();
  EXPECT_EQ(chosen, std::nullopt);
}

TEST_F(ToolkitTest, OneCharacterHeadingIsNotShown) {
  std::vector<std::string> items{" One ", " Two "};
  std::string keys = "OT";
  console().key(key::down).key(key::enter);
  EXPECT_EQ(plain_menu(rt(), " X ", items, keys, 4, Placement::at(10, 49)), 2);
  // Window rows 10 to 13 (two items + 1), columns 49 to 55.
  EXPECT_EQ(ch(10, 49), 0xD5);
  EXPECT_EQ(ch(13, 55), 0xBE);
  EXPECT_EQ(ch(11, 49), 0xB3);
  EXPECT_EQ(text(11, 50, 54), " One ");
  EXPECT_EQ(text(12, 50, 54), " Two ");
  EXPECT_EQ(attr(12, 50), kBar);
}

TEST_F(ToolkitTest, SeparatorJoinsEachFrameStyle) {
  struct Case {
    int frame;
    std::uint8_t left, line, right;
  };
  const Case cases[] = {
      {0, 0xC4, 0xC4, 0xC4},
      {1, 0xC3, 0xC4, 0xB4},
      {2, 0xCC, 0xCD, 0xB9},
      {3, 0xC7, 0xC4, 0xB6},
      {4, 0xC6, 0xCD, 0xB5},
      // No separator: the frame's sides and a blank interior.
      {5, 0xB2, ' ', 0xB2},
      {6, 0xDE, ' ', 0xDD},
      {7, 0xDB, ' ', 0xDB},
  };
  for (const Case& c : cases) {
    testing::HeadlessRuntime fresh;
    set_palette(fresh.rt);
    fresh.console().key(key::enter);
    std::vector<std::string> items{" Alpha ", " Beta  "};
    std::string keys = "AB";
    plain_menu(fresh.rt, "Pick", items, keys, c.frame, Placement::at(5, 10));
    // Window from (5, 10): heading on row 6, separator on row 7 to column 18.
    EXPECT_EQ(fresh.video().at(7, 10).ch, c.left) << c.frame;
    EXPECT_EQ(fresh.video().at(7, 14).ch, c.line) << c.frame;
    EXPECT_EQ(fresh.video().at(7, 18).ch, c.right) << c.frame;
  }
}

TEST(MenuLayout, PlacementCodes) {
  struct Case {
    const char* header;
    int items, width;
    Placement windpos;
    int ulr, ulc, lrr, lrc, startrow;
  };
  const Case cases[] = {
      {"Main Menu", 9, 22, Placement::centred(), 3, 28, 15, 51, 6},
      {"Types", 17, 12, Placement::top_right(), 2, 62, 22, 75, 5},
      {"Speeds", 5, 17, Placement::top_right(), 2, 57, 10, 75, 5},
      {"Ratings", 7, 11, Placement::top_right(), 2, 63, 12, 75, 5},
      {"Sorted By:", 4, 14, Placement::at(12, 49), 12, 49, 19, 64, 15},
      {"Pick", 5, 20, Placement::right_half(), 8, 49, 16, 70, 11},
      {"", 3, 44, Placement::right_half(), 10, 34, 14, 79, 11},
      {"", 3, 10, Placement::at(0, 0), 0, 0, 4, 11, 1},
  };
  for (const Case& c : cases) {
    MenuLayout m = menu_layout(c.header, {c.items, c.width}, c.windpos);
    SCOPED_TRACE(std::string(c.header) + " " + std::to_string(c.width));
    EXPECT_EQ(m.ULR, c.ulr);
    EXPECT_EQ(m.ULC, c.ulc);
    EXPECT_EQ(m.LRR, c.lrr);
    EXPECT_EQ(m.LRC, c.lrc);
    EXPECT_EQ(m.STARTROW, c.startrow);
    EXPECT_EQ(m.STARTCOL, c.ulc + 1);
  }
  EXPECT_THROW(menu_layout("Main Menu", {9, 22}, Placement::at(25, 0)), RuntimeFault);
  EXPECT_THROW(menu_layout("Main Menu", {9, 22}, Placement::at(24, 80)), RuntimeFault);
  EXPECT_THROW(menu_layout("Main Menu", {9, 22}, Placement::at(-1, 10)), RuntimeFault);
}

TEST_F(MainMenu, CallerMistakesAreFaults) {
  EXPECT_THROW(run(0), RuntimeFault);
  EXPECT_THROW(run(10), RuntimeFault);
  items.clear();
  EXPECT_THROW(run(1), RuntimeFault);
}

// The type list: 17 items, Tab keys on, placement 10; F10 runs the caller's editor.
class TypeMenu : public ToolkitTest {
 protected:
  void run(int start) {
    answer = DBMENU(rt(), "Types", items, keys, MenuLook::black_on_cyan(rt().pub.colours),
                    {.WINDPOS = Placement::top_right(),
                     .STRTNO = start,
                     .HLPINF = "TYPE",
                     .TAB = true,
                     .ESC_ABORT = false,
                     .F10 = f10});
    chosen = answer.item;
  }
  std::vector<std::string> items = centred(
      {"Adventure", "Adult", "Comedy", "Classic", "Drama", "Family", "General", "Horror", "Music",
       "Sci-Fi", "Sports", "Self-help", "War", "Western", "User Def 1", "User Def 2", "Other"},
      10);
  std::string keys = "ATCLDFGHMSPEWNUUO";
  std::function<void(Menu&)> f10 = [](Menu&) {};
  MenuAnswer answer;
  std::optional<int> chosen;
};

TEST_F(TypeMenu, FieldKeysChooseAndTellHowTheMenuWasLeft) {
  struct Case {
    std::vector<int> keys;
    int chosen;
    MenuExit how;
    int tabbed;
  };
  const Case cases[] = {
      {{key::end, key::shift_tab}, 5, MenuExit::back_tab, -1},
      {{key::down, key::tab}, 6, MenuExit::tab, 1},
      {{key::ctrl_enter}, 5, MenuExit::back_tab, -1},
      {{'h', key::enter}, 8, MenuExit::enter, 0},
  };
  for (const Case& c : cases) {
    rt().pub.TABBED = 7;
    for (int k : c.keys) console().key(k);
    run(5);
    EXPECT_EQ(chosen, c.chosen) << c.keys.front();
    EXPECT_EQ(answer.how, c.how) << c.keys.front();
    EXPECT_EQ(answer.TABBED(), c.tabbed) << c.keys.front();
    EXPECT_EQ(rt().pub.TABBED, 7) << "the menu leaves the form's direction to the form";
  }
}

// Placement 10: rows 2 to 22, the right frame at column 75; "F10 Modify" in red on the
// bottom line, since F10 has an editor here.
TEST_F(TypeMenu, ShowsF10ModifyOnTheBottomLine) {
  console().key(key::enter);
  run(1);
  EXPECT_TRUE(testing::screen_shows(
      h.video(), testing::kTypeListTop, testing::kTypeListLeft, testing::kTypeListPicture,
      R"(
iiiiiiiiiiiiiinn
iHHHHHHHHHHHHiss
iiiiiiiiiiiiiiss
ibbbbbbbbbbbbiss
iiiiiiiihiiiiiss
iiiihiiiiiiiiiss
iiiihiiiiiiiiiss
iiiihiiiiiiiiiss
iiiihiiiiiiiiiss
iiihiiiiiiiiiiss
iiiihiiiiiiiiiss
iiiihiiiiiiiiiss
iiiihiiiiiiiiiss
iiiiihiiiiiiiiss
iiihiiiiiiiiiiss
iiiiihiiiiiiiiss
iiiiiiiiihiiiiss
iihiiiiiiiiiiiss
iihiiiiiiiiiiiss
iiiihiiiiiiiiiss
iihhhhhhhhhhiiss
nnssssssssssssss
)",
      {{'i', 0x30}, {'h', 0x34}, {'b', kBar}, {'H', 0x1F}, {'s', 0x08}, {'n', 0x07}}));
}

TEST_F(TypeMenu, F10RunsTheEditorWithTheMenuOpenAndShowsTheRenamedItems) {
  int calls = 0;
  f10 = [&](Menu& menu) {
    ++calls;
    EXPECT_EQ(menu.row_of(15), 19);  // bottom row 22 - 3
    EXPECT_EQ(menu.layout().STARTCOL, 63);
    EXPECT_EQ(menu.look().FORE, code::N);
    EXPECT_EQ(menu.look().BACK, code::BG);
    EXPECT_EQ(menu.hot_colour(), code::R);
    EXPECT_EQ(menu.bar(), 15);
    // The editor writes over the bar; the menu is drawn again from its items after it.
    rt().screen.say(19, 63, "scribble");
    menu.rename(15, PADFUNC("anime", 12, false), 'A');
    menu.rename(16, PADFUNC("Zombie", 12, false), 'Z');
  };
  console().key(key::f(10)).key('z').key(key::enter);
  run(15);

  EXPECT_EQ(calls, 1);
  EXPECT_EQ(chosen, 16);  // z reached the new label
  EXPECT_EQ(items[14], PADFUNC("User Def 1", 10)) << "the caller's items are its own";
  EXPECT_TRUE(testing::screen_shows(h.video(), 19, 63, "   anime    \n   Zombie   ",
                                    "iiihiiiiiiii\nbbbbbbbbbbbb",
                                    {{'i', 0x30}, {'h', 0x34}, {'b', kBar}}));
}

TEST_F(TypeMenu, BarIsRedrawnAfterTheLabelEditor) {
  f10 = [this](Menu&) {
    rt().screen.set_colour(Colour::standard_only({code::N, code::BG}));
    rt().screen.say(19, 63, PADFUNC("Anime", 12, false));
  };
  console().key(key::f(10));
  EXPECT_THROW(run(15), ScriptExhausted);
  EXPECT_EQ(text(19, 63, 74), PADFUNC("User Def 1", 10));
  for (int c = 63; c <= 74; ++c) ASSERT_EQ(attr(19, c), kBar) << c;
}

TEST_F(MainMenu, F10DoesNothingWithoutAnEditor) {
  console().key(key::f(10)).key(key::enter);
  run(2);
  EXPECT_EQ(chosen, 2);
  EXPECT_EQ(text(15, 30, 39), std::string(10, '\xCD')) << "the bottom frame has no F10 caption";
}

}  // namespace
}  // namespace reelix
