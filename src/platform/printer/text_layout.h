// TextLayout: the text options of a CUPS job (cpi, lpi, page margins in points) that put
// a line printer's page, 80 columns by 66 lines, on one sheet of the queue's paper with
// a little margin; a paper CUPS does not tell gets the layout that fits A4 and Letter.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace reelix {

// A sheet and the margins its printer cannot print on, in points (1/72 inch).
struct Paper {
  double width = 0;
  double length = 0;
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
};

struct TextLayout {
  int cpi = 0;
  int lpi = 0;
  int page_left = 0;
  int page_right = 0;
  int page_top = 0;
  int page_bottom = 0;

  // As the job's options name them, cpi and lpi first.
  std::vector<std::pair<std::string, std::string>> options() const;
  bool operator==(const TextLayout&) const = default;
};

inline constexpr int kPageColumns = 80;
inline constexpr int kPageLines = 66;

// `paper` empty, or one too small to be real, stands for the paper that is not known.
TextLayout fit_page(std::optional<Paper> paper);

}  // namespace reelix
