#include "startup/status_box.h"

#include <gtest/gtest.h>

#include "services/catalogue.h"
#include "services/runtime.h"
#include "storage/fault.h"
#include "support/headless_runtime.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

struct StatusBox : ::testing::Test {
  testing::HeadlessRuntime h;
  void SetUp() override { set_palette(h.rt); }
  // `records` blank records, every `marked`-th of them (from the first) marked
  // deleted; then the indexes built from them, as the start-up check leaves them.
  void make_catalogue(int records, int marked = 0) {
    CREATEDBF(h.rt, "C:MOVIE.DAT", catalogue_structure());
    open_catalogue(h.rt, false);
    for (int i = 0; i < records; ++i) {
      h.rt.work.append_blank();
      if (marked > 0 && i % marked == 0) h.rt.work.mark_deleted();
    }
    INDX(h.rt);
    h.rt.work.close();
  }
};

TEST_F(StatusBox, ShowsLabelsValuesAndSettingsInPlace) {
  make_catalogue(0);
  h.clock().set_today(Date{2026, 12, 20});
  STATBOX(h.rt);
  EXPECT_EQ(h.text(19, 6, 30), "    Database: C:MOVIE.DAT");
  EXPECT_EQ(h.text(20, 6, 44), " Index files: C:MOVIE.D1X - C:MOVIE.D4X");
  EXPECT_EQ(h.text(21, 6, 21), "Tot. entries: 0 ");
  EXPECT_EQ(h.text(22, 6, 27), " Last update: 12/20/26");
  EXPECT_EQ(h.text(23, 6, 27), "Today's date: 12/20/26");
  EXPECT_EQ(h.text(19, 49, 74), "         Color: On      /B");
  EXPECT_EQ(h.text(20, 49, 74), "         Sound: On      /S");
  EXPECT_EQ(h.text(21, 49, 74), "       Flicker: Off     /F");
  EXPECT_EQ(h.text(22, 49, 74), "         Mouse: Off       ");
  EXPECT_EQ(h.text(24, 34, 44), "[ F1=Help ]");
  // Labels red on cyan, values blue on cyan.
  EXPECT_EQ(h.attr(19, 10), 0x34);
  EXPECT_EQ(h.attr(19, 20), 0x31);
  EXPECT_EQ(h.attr(19, 65), 0x31);
  // The free space is centred on the top border, with commas, and ends the count.
  std::string top = h.text(18);
  std::size_t open = top.find('['), close = top.find(" bytes free]");
  ASSERT_NE(open, std::string::npos);
  ASSERT_NE(close, std::string::npos);
  std::size_t len = close + 12 - open;
  EXPECT_EQ(open, (80 - len) / 2);
  EXPECT_FALSE(h.rt.work.is_open()) << "the table is closed again";
  EXPECT_EQ(h.rt.screen.colour(), (Colour{code::W | code::HIGH, code::B}));
}

TEST_F(StatusBox, CountsThousandsWithACommaAndFollowsTheSwitches) {
  make_catalogue(1234);
  h.rt.pub.WHOOSH = false;
  h.rt.pub.FLICKER = true;
  STATBOX(h.rt);
  EXPECT_EQ(h.text(21, 20, 24), "1,234");
  EXPECT_EQ(h.text(20, 65, 67), "Off");
  EXPECT_EQ(h.text(21, 65, 67), "On ");
}

// A record marked deleted (by another program, or a pack cut off) is no entry.
TEST_F(StatusBox, EntriesMarkedDeletedAreNotCounted) {
  make_catalogue(3000, 3);
  STATBOX(h.rt);
  EXPECT_EQ(h.text(21, 6, 26), "Tot. entries: 2,000  ");
}

TEST_F(StatusBox, MonochromeShowsColourOffInBlackAndGrey) {
  h.rt.pub.COLAR = false;
  set_palette(h.rt);
  make_catalogue(0);
  STATBOX(h.rt);
  EXPECT_EQ(h.text(19, 65, 67), "Off");
  // Cyan is light grey and red black on a monochrome display.
  EXPECT_EQ(h.attr(19, 10), 0x70);
}

TEST_F(StatusBox, AMissingTableIsAnOpenFault) {
  EXPECT_THROW(STATBOX(h.rt), RuntimeFault);
}

}  // namespace
}  // namespace reelix
