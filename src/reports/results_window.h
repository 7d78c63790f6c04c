// The window the search and the screen listing show their rows in (rows 5 to 20 of a
// frame from row 2, column 4 to row 21, column 75), and the way through its pages: the
// prompt between pages, the page keys, and the last line.
#pragma once

#include <string>
#include <string_view>

namespace reelix {

struct Runtime;

inline constexpr int kFirstResultRow = 5;
inline constexpr int kResultRowsEnd = 21;  // one past the last row of a page
inline constexpr int kPageRows = kResultRowsEnd - kFirstResultRow;

// LINEBAR with the operation's name, the window with " <work> " and room for its
// progress after it, centred on the top border, the column header at row 3 and the
// separator under it; leaves the cursor off. Returns the column where the progress ("NNN % done")
// goes: 45 for the search's "Searching database".
int draw_results_window(Runtime& rt, const std::string& option, const std::string& header,
                        std::string_view work);

// Text on the window's rows in the rows' colour, blue on grey; the cursor after it.
void say_on_results(Runtime& rt, int row, int col, std::string_view text);

// The pages of one results screen, numbered from 0; the screen draws their rows.
class ResultPages {
 public:
  // Draws page n's rows from the first row of the blanked window with say_on_results;
  // true when a page follows it.
  virtual bool show(int n) = 0;
  // The number of the last page (the search scans on to the end to know it).
  virtual int last_page() = 0;

 protected:
  ResultPages() = default;
  ~ResultPages() = default;
  ResultPages(const ResultPages&) = default;
  ResultPages& operator=(const ResultPages&) = default;
};

// Shows the pages from the first. Between pages: "Press Q to Quit or any other key to
// view more"; any other key or a left click shows the next page, Q or the right button
// clear row 23 and stop at once. After the last page: "Press any key to Return to
// Menu" and any key or click stops. At either prompt PgDn, PgUp, Home and End go to the
// next, previous, first and last page, and do nothing where there is no such page.
void page_through(Runtime& rt, ResultPages& pages);

}  // namespace reelix
