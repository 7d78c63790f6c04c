/*
 * Checks the layouts fit_page picks by working out the room they leave instead of listing expected
 * values. The same fits() judges the layout itself and copies one step coarser, so a result must
 * fit and, short of 10 cpi and 6 lpi, be the coarsest that does.
 */
#include "platform/printer/text_layout.h"

#include <gtest/gtest.h>

#include <optional>

namespace reelix {
namespace {

// Whether `t` puts the page's columns and lines, and a spare of each, on `paper`
// inside the printer's own margins.
bool fits(const TextLayout& t, const Paper& paper) {
  // Lengths are in points, 72 to the inch: A4 with 18 at each side leaves 559, about 7.76 inches,
  // which times cpi gives the columns.
  const double across = paper.width - t.page_left - t.page_right;
  const double down = paper.length - t.page_top - t.page_bottom;
  return t.page_left >= paper.left && t.page_right >= paper.right && t.page_top >= paper.top &&
         t.page_bottom >= paper.bottom && across / 72 * t.cpi >= kPageColumns + 1 &&
         down / 72 * t.lpi >= kPageLines + 1;
}

TEST(TextLayoutTest, ThePageFitsEachPaperInItsLargestPrint) {
  struct Case {
    const char* name;
    Paper paper;
  };
  const Case cases[] = {
      {"A4", {595, 842, 18, 18, 36, 36}},
      {"Letter", {612, 792, 18, 18, 36, 36}},
      {"Legal", {612, 1008, 18, 18, 36, 36}},
      {"A4 to the edge", {595, 842, 0, 0, 0, 0}},
      {"A4, wide margins", {595, 842, 40, 40, 60, 60}},
  };
  for (const Case& c : cases) {
    const TextLayout t = fit_page(c.paper);
    EXPECT_TRUE(fits(t, c.paper)) << c.name;
    // Matters for the paper with zero margins, where fits() alone would accept 0.
    EXPECT_GE(t.page_left, 18) << c.name << ": a little margin";
    EXPECT_GE(t.page_top, 36) << c.name;
    // Never smaller print than the page needs, nor larger than the text filters' own.
    TextLayout wider = t;
    --wider.cpi;
    TextLayout taller = t;
    --taller.lpi;
    EXPECT_TRUE(t.cpi == 10 || !fits(wider, c.paper)) << c.name << " " << t.cpi;
    EXPECT_TRUE(t.lpi == 6 || !fits(taller, c.paper)) << c.name << " " << t.lpi;
  }
}

TEST(TextLayoutTest, AnUnknownPaperGetsALayoutThatFitsA4AndLetter) {
  // No paper at all and a Paper with default values must both count as unknown.
  for (const std::optional<Paper>& unknown : {std::optional<Paper>(), std::optional(Paper{})}) {
    const TextLayout t = fit_page(unknown);
    EXPECT_TRUE(fits(t, {595, 842, 18, 18, 36, 36}));
    EXPECT_TRUE(fits(t, {612, 792, 18, 18, 36, 36}));
  }
  const auto options = fit_page(std::nullopt).options();
  // Stops here on a wrong size, since the lines below index into the list.
  ASSERT_EQ(options.size(), 6U);
  EXPECT_EQ(options[0].first, "cpi");
  EXPECT_EQ(options[2], (std::pair<std::string, std::string>{"page-left", "18"}));
}

}  // namespace
}  // namespace reelix
