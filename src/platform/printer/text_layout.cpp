#include "platform/printer/text_layout.h"

#include <algorithm>
#include <cmath>

namespace reelix {

namespace {

constexpr double kPointsPerInch = 72;
// Never nearer the edge than this, whatever the printer could print on.
constexpr double kLeastSideMargin = 18;
constexpr double kLeastEndMargin = 36;
// The text filters' own defaults: never larger print than theirs.
constexpr int kLeastCpi = 10;
constexpr int kLeastLpi = 6;
// A column and a line to spare, so the filter's rounding never wraps the widest line
// or pushes the last one onto a sheet of its own.
constexpr int kSpare = 1;
// As wide as A4 and as long as Letter: a sheet of either holds it.
constexpr Paper kA4AndLetter{595, 792, 0, 0, 0, 0};
constexpr double kSmallestPaper = 144;  // two inches: below that CUPS said nothing real

// The fewest characters (or lines) per inch that put `count` of them in `points`.
int per_inch(int count, double points, int least) {
  return std::max(least, static_cast<int>(std::ceil((count + kSpare) * kPointsPerInch / points)));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TextLayout::options() const {
  return {{"cpi", std::to_string(cpi)},
          {"lpi", std::to_string(lpi)},
          {"page-left", std::to_string(page_left)},
          {"page-right", std::to_string(page_right)},
          {"page-top", std::to_string(page_top)},
          {"page-bottom", std::to_string(page_bottom)}};
}

TextLayout fit_page(std::optional<Paper> paper) {
  if (!paper || paper->width < kSmallestPaper || paper->length < kSmallestPaper)
    paper = kA4AndLetter;
  const auto margin = [](double printer, double least) {
    return static_cast<int>(std::ceil(std::max(printer, least)));
  };
  TextLayout t;
  t.page_left = margin(paper->left, kLeastSideMargin);
  t.page_right = margin(paper->right, kLeastSideMargin);
  t.page_top = margin(paper->top, kLeastEndMargin);
  t.page_bottom = margin(paper->bottom, kLeastEndMargin);
  t.cpi = per_inch(kPageColumns, paper->width - t.page_left - t.page_right, kLeastCpi);
  t.lpi = per_inch(kPageLines, paper->length - t.page_top - t.page_bottom, kLeastLpi);
  return t;
}

}  // namespace reelix
