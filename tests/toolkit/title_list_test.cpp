// F10 over the title prompt: the list opens above or below the prompt, a chosen title
// goes into the prompt, and the screen comes back as it was; other inputs ignore F10.
#include "toolkit/title_list.h"

#include "platform/key_codes.h"
#include "support/headless_catalogue.h"
#include "toolkit/current_colour.h"
#include "toolkit_fixture.h"

namespace reelix {
namespace {

using testing::Record;
using testing::ToolkitTest;

const std::string kHeader = "  TapeID    T  i  t  l  e                  Type        Year";

class TitleList : public ToolkitTest {
 protected:
  void SetUp() override {
    testing::make_catalogue(
        rt(), {Record{{"TITLE", "Zorro"}}, Record{{"TITLE", "Bambi"}}, Record{{"TITLE", "Alien"}}});
    rt().keyboard.bind(key::f(10), "POPDBF", POPDBF);
    fill_screen('.', 0x07);
  }
  // Reads one input named `name` at `row`, as the title prompt does.
  std::string read(const std::string& name, int row, std::string value = std::string(30, ' ')) {
    use_colour(rt(), {rt().pub.colours.BLUE, rt().pub.colours.CYAN});
    rt().forms.get(rt(), {row, 28}, value, name, std::string(30, 'X'));
    rt().forms.read(rt());
    return value;
  }
};

TEST_F(TitleList, AChosenTitleGoesIntoThePromptAndTheScreenComesBack) {
  ScreenImage at_f10;
  console().then([&] { at_f10 = rt().screen.save(); }).key(key::f(10)).then([&] {
    EXPECT_EQ(text(13, 10, 68), kHeader) << "below a prompt on row 9";
    EXPECT_EQ(text(15, 20, 24), "Alien");
  });
  console().key(key::down).key(key::enter).then([&] {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        if (r == 9 && c >= 28 && c <= 57) continue;  // the prompt, which shows the title
        ASSERT_EQ(cell(r, c), at_f10.cells[r * kCols + c]) << r << "," << c;
      }
    }
    EXPECT_EQ(text(9, 28, 57), "Bambi" + std::string(25, ' '));
    EXPECT_EQ(rt().screen.standard(), 0x31) << "the prompt's colour, blue on cyan";
  });
  console().key(key::enter);
  EXPECT_EQ(read("TITL", 9), "Bambi" + std::string(25, ' '));
}

TEST_F(TitleList, PlacementEscAndOtherInputs) {
  // Below row 12 the list opens on rows 2 to 12; Esc keeps what was typed.
  console().key('Z').key(key::f(10)).then([&] {
    EXPECT_EQ(text(3, 10, 68), kHeader);
    EXPECT_EQ(text(5, 20, 24), "Zorro") << "opened at the typed text";
  });
  console().key(key::esc).key(key::enter);
  EXPECT_EQ(read("TITL", 14), "Z" + std::string(29, ' '));

  // The record form's title: F10 does nothing at all.
  const std::size_t tones = h.rig.speaker().tones().size();
  ScreenImage before;
  console().then([&] { before = rt().screen.save(); }).key(key::f(10)).then([&] {
    EXPECT_EQ(rt().screen.save().cells, before.cells);
  });
  console().key(key::enter);
  EXPECT_EQ(read("TITLE", 9), std::string(30, ' '));
  EXPECT_EQ(h.rig.speaker().tones().size(), tones);
}

}  // namespace
}  // namespace reelix
