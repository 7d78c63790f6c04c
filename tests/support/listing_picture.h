// The printed listing as its page layout draws it, for comparing the bytes a printer
// receives: each page a grid of rows (row 0 first) with every element at its row and
// column, rows joined by CR LF, the page ended by FF CR. Pages hold 48 records from
// row 7; "Page N" stands at row 59, column 70; a last page that is not full also moves
// to row 60, column 1 before its form feed.
#pragma once

#include <string>
#include <vector>

#include "support/headless_catalogue.h"

namespace reelix::testing {

// `records` in the order they are printed; `year_order` puts the year where the rating
// is otherwise; `date` is mm/dd/yy.
std::string listing_picture(const std::vector<Record>& records, bool year_order,
                            const std::string& date);

}  // namespace reelix::testing
