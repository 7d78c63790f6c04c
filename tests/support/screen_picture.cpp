/*
 * Compares a rectangle of screen cells with a picture held in a string and builds the gtest
 * result, naming the rows that differ. The screen_of overloads reduce both kinds of screen to one
 * Screen of two lookup functions, so the comparison is written once. Each public function passes
 * such a Screen to compare, which splits the pictures into grids, takes the larger extent of the
 * two and has Comparison::run check the bounds, then the rows, then format a failure. A null
 * legend means that colours are not compared.
 */
#include "support/screen_picture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "codec/cp437.h"
#include "platform/terminal/normal_screen_text.h"
#include "support/pty_terminal.h"

namespace reelix::testing {

namespace {

// A picture as rows of cells, each cell one UTF-8 character.
using Grid = std::vector<std::vector<std::string>>;

// Drops at most one line break at each end, so a further blank line there still counts as a row.
// The result has at least one row: an empty picture gives one row without cells. An inner blank
// line gives an empty row, so "a\n\nb" becomes three rows.
Grid split(std::string_view picture) {
  if (picture.starts_with('\n')) picture.remove_prefix(1);
  if (picture.ends_with('\n')) picture.remove_suffix(1);
  Grid grid(1);
  for (std::size_t i = 0; i < picture.size();) {
    if (picture[i] == '\n') {
      grid.emplace_back();
      ++i;
      continue;
    }
    // A UTF-8 character is its lead byte and the continuation bytes (10xxxxxx) after it.
    std::size_t n = 1;
    // Keeps a multi-byte glyph in one cell: "│" is E2 94 82, so n grows to 3. The size test comes
    // first, so a sequence cut short at the end is not read past.
    while (i + n < picture.size() && (static_cast<unsigned char>(picture[i + n]) & 0xC0) == 0x80)
      ++n;
    grid.back().emplace_back(picture.substr(i, n));
    i += n;
  }
  return grid;
}

// Rows may be ragged; the longest sets the width, counted in cells rather than bytes.
std::size_t width_of(const Grid& grid) {
  std::size_t width = 0;
  for (const auto& row : grid) width = std::max(width, row.size());
  return width;
}

// If two letters share an attribute, the one first in the map's key order is returned, so a
// matching row may still be printed with another letter than the picture used.
std::string letter_of(const ColourLegend& legend, std::uint8_t attr) {
  for (const auto& [letter, a] : legend)
    if (a == attr) return std::string(1, letter);
  return "?";
}

std::string hex(std::uint8_t v) {
  char buf[8];
  (void)std::snprintf(buf, sizeof buf, "0x%02X", v);  // five bytes always fit
  return buf;
}

// Pads short lines and missing rows with blanks. For text, such a blank is an expected space; for
// colours, it means the cell is not checked.
std::string cell_or_blank(const Grid& grid, std::size_t r, std::size_t c) {
  return r < grid.size() && c < grid[r].size() ? grid[r][c] : " ";
}

// Where the cells come from: the program's screen or a terminal's.
struct Screen {
  // Both lookups take absolute screen positions from 0. They hold a reference to their source,
  // which must outlive this object.
  int rows, cols;
  std::function<std::string(int, int)> glyph;
  std::function<std::uint8_t(int, int)> attr;
};

Screen screen_of(const VideoBuffer& video) {
  return {kRows, kCols,
          [&video](int row, int col) {
            std::string s;
            // The buffer holds CP437 bytes, so they are turned into UTF-8 to compare equal to the
            // picture's cells.
            append_utf8(s, cp437_to_unicode(video.at(row, col).ch));
            return s;
          },
          [&video](int row, int col) { return video.at(row, col).attr; }};
}

Screen screen_of(const PtyTerminal& t) {
  return {t.rows(), t.cols(), [&t](int row, int col) { return t.cell(row, col).text; },
          [&t](int row, int col) {
            const ScreenCell cell = t.cell(row, col);
            // Default colours come back as -1 and must be replaced before packing; both defaults
            // give 0 * 16 + 7 = 0x07. White (15) on blue (1) gives 31, or 0x1F.
            const int fg = cell.pc_fg() < 0 ? 7 : cell.pc_fg();
            const int bg = cell.pc_bg() < 0 ? 0 : cell.pc_bg();
            return static_cast<std::uint8_t>(bg * 16 + fg);
          }};
}

// Filled by position in compare, so the order of the members matters. The colour grid and legend
// are borrowed; a null colours pointer switches off the colour checks.
struct Comparison {
  Screen screen;
  int top, left;
  Grid text;
  const Grid* colours;
  const ColourLegend* legend;
  std::size_t rows, width;
  bool check_text;

  std::string expected_row(const Grid& g, std::size_t r) const {
    std::string s;
    for (std::size_t c = 0; c < width; ++c) s += cell_or_blank(g, r, c);
    return s;
  }
  std::string actual_text(std::size_t r) const {
    std::string s;
    for (std::size_t c = 0; c < width; ++c)
      s += screen.glyph(top + static_cast<int>(r), left + static_cast<int>(c));
    return s;
  }
  std::string actual_colours(std::size_t r) const {
    std::string s;
    for (std::size_t c = 0; c < width; ++c)
      s += letter_of(*legend, screen.attr(top + static_cast<int>(r), left + static_cast<int>(c)));
    return s;
  }

  // The first column where row r differs, with what was expected and found there.
  std::string row_fault(std::size_t r) const {
    // Grid indexes count from the picture's corner, while the lookups and the messages use screen
    // positions.
    const int row = top + static_cast<int>(r);
    for (std::size_t c = 0; c < width; ++c) {
      const int col = left + static_cast<int>(c);
      const std::string want = cell_or_blank(text, r, c);
      const std::string got = screen.glyph(row, col);
      // Text is tested before colour in each cell, and the first fault ends the row, so a cell
      // with both wrong reports only its character.
      if (check_text && want != got) {
        std::string fault = "column " + std::to_string(col) + ": '" + want;
        return fault.append("' expected, '").append(got).append("' shown");
      }
      if (!colours) continue;
      const std::string letter = cell_or_blank(*colours, r, c);
      if (letter == " ") continue;
      const auto it = legend->find(letter.front());
      const std::uint8_t attr = screen.attr(row, col);
      // The size test rejects a multi-byte character whose lead byte alone was looked up above. It
      // also has to come before the iterator is dereferenced below.
      if (letter.size() != 1 || it == legend->end())
        return "column " + std::to_string(col) + ": colour letter '" + letter +
               "' is not in the legend";
      if (it->second != attr)
        return "column " + std::to_string(col) + ": colour '" + letter + "' (" + hex(it->second) +
               ") expected, " + hex(attr) + " shown";
    }
    return "";
  }

  ::testing::AssertionResult run() const {
    // Must precede the cell lookups, which would otherwise be asked for positions off the screen.
    // Touching the edge is allowed: at column 62, a width of 18 ends at 80 and fits.
    if (top < 0 || left < 0 || top + static_cast<int>(rows) > screen.rows ||
        left + static_cast<int>(width) > screen.cols)
      return ::testing::AssertionFailure()
             << "the picture (" << rows << " rows of " << width << " cells from row " << top
             << ", column " << left << ") does not fit on the screen";
    // Every row is checked before anything is printed, because each block below marks the
    // differing rows from this list. An empty string means the row matched.
    std::vector<std::string> faults(rows);
    bool any = false;
    for (std::size_t r = 0; r < rows; ++r) {
      faults[r] = row_fault(r);
      any = any || !faults[r].empty();
    }
    if (!any) return ::testing::AssertionSuccess();

    auto out = ::testing::AssertionFailure();
    out << "the screen from row " << top << ", column " << left << " differs from the picture\n";
    auto block = [&](const char* title, auto&& row_text) {
      out << title << ":\n";
      for (std::size_t r = 0; r < rows; ++r) {
        char label[16];
        // A mark and a row number fit.
        (void)std::snprintf(label, sizeof label, "%c%2d |", faults[r].empty() ? ' ' : '>',
                            top + static_cast<int>(r));
        out << label << row_text(r) << "|\n";
      }
    };
    if (check_text) block("expected", [&](std::size_t r) { return expected_row(text, r); });
    // Shown even when the text is unchecked, to help place a colour fault.
    block("shown", [&](std::size_t r) { return actual_text(r); });
    if (colours) {
      block("expected colours", [&](std::size_t r) { return expected_row(*colours, r); });
      block("shown colours (? = not in the legend)",
            [&](std::size_t r) { return actual_colours(r); });
    }
    for (std::size_t r = 0; r < rows; ++r)
      if (!faults[r].empty())
        out << "row " << top + static_cast<int>(r) << ", " << faults[r] << "\n";
    return out;
  }
};

::testing::AssertionResult compare(Screen screen, int top, int left, std::string_view picture,
                                   std::string_view colours, const ColourLegend* legend,
                                   bool check_text = true) {
  Grid text = split(picture);
  Grid colour_grid = legend ? split(colours) : Grid{};
  // Both pictures share one extent, so a colour picture larger than the text makes the extra cells
  // expect blank text when text is checked.
  const std::size_t rows = std::max(text.size(), colour_grid.size());
  const std::size_t width = std::max(width_of(text), width_of(colour_grid));
  // The local colour grid is only pointed to, which holds because run finishes within this
  // statement. The sizes were taken above, before the text grid is moved away.
  return Comparison{std::move(screen),
                    top,
                    left,
                    std::move(text),
                    legend ? &colour_grid : nullptr,
                    legend,
                    rows,
                    width,
                    check_text}
      .run();
}

}  // namespace

::testing::AssertionResult screen_shows(const VideoBuffer& video, int top, int left,
                                        std::string_view picture) {
  return compare(screen_of(video), top, left, picture, {}, nullptr);
}

::testing::AssertionResult screen_shows(const VideoBuffer& video, int top, int left,
                                        std::string_view picture, std::string_view colours,
                                        const ColourLegend& legend) {
  return compare(screen_of(video), top, left, picture, colours, &legend);
}

::testing::AssertionResult colours_show(const VideoBuffer& video, int top, int left,
                                        std::string_view colours, const ColourLegend& legend) {
  // The empty text picture adds one row of width 0, so the colour picture alone decides the area.
  return compare(screen_of(video), top, left, {}, colours, &legend, false);
}

::testing::AssertionResult screen_shows(const PtyTerminal& terminal, int top, int left,
                                        std::string_view picture) {
  return compare(screen_of(terminal), top, left, picture, {}, nullptr);
}

::testing::AssertionResult screen_shows(const PtyTerminal& terminal, int top, int left,
                                        std::string_view picture, std::string_view colours,
                                        const ColourLegend& legend) {
  return compare(screen_of(terminal), top, left, picture, colours, &legend);
}

}  // namespace reelix::testing
