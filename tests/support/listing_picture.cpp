/*
 * Builds the expected bytes of a printed listing from the records alone. listing_picture cuts the
 * records into runs of 48, draws each run on a fresh Page by row and column, and appends that
 * page's bytes to the result. Page grows as text is put on it, and no records give an empty
 * string.
 */
#include "support/listing_picture.h"

namespace reelix::testing {

namespace {

class Page {
 public:
  void put(int row, int col, const std::string& text) {
    if (rows_.size() <= static_cast<std::size_t>(row))
      rows_.resize(static_cast<std::size_t>(row) + 1);
    std::string& line = rows_[static_cast<std::size_t>(row)];
    if (line.size() < static_cast<std::size_t>(col))
      line.resize(static_cast<std::size_t>(col), ' ');
    // The line now reaches at least to col, so replace starts inside it; it overwrites what stands
    // there and lengthens a shorter line.
    line.replace(static_cast<std::size_t>(col), text.size(), text);
  }
  std::string bytes() const {
    std::string out;
    for (std::size_t r = 0; r < rows_.size(); ++r) out += (r == 0 ? "" : "\r\n") + rows_[r];
    return out + "\f\r";
  }

 private:
  std::vector<std::string> rows_{1};
};

std::string field(const Record& r, const std::string& name, std::size_t width) {
  auto it = r.find(name);
  std::string v = it == r.end() ? "" : it->second;
  // Cuts a long value as well as padding a short one, so the column keeps its width.
  v.resize(width, ' ');
  return v;
}

}  // namespace

std::string listing_picture(const std::vector<Record>& records, bool year_order,
                            const std::string& date) {
  std::string out;
  const std::size_t per_page = 48;
  for (std::size_t first = 0; first < records.size(); first += per_page) {
    Page page;
    page.put(1, 0, std::string(80, '='));
    page.put(2, 25, "Reelix Video Cassette Listing");
    page.put(3, 1, std::to_string(records.size()) + " entries");
    page.put(3, 71, date);
    page.put(4, 0, std::string(80, '='));
    page.put(
        5, 0,
        year_order
            ? "Tape     T i t l e                        Type     Start  End  Speed  Year  Mins"
            : "Tape     T i t l e                        Type     Start  End  Speed Rating Mins");
    page.put(6, 0, std::string(80, '-'));
    const std::size_t last = std::min(records.size(), first + per_page);
    for (std::size_t i = first; i < last; ++i) {
      const Record& r = records[i];
      // With 100 records the third page has first = 96 and last = 100, so its records stand in
      // rows 7 to 10.
      const int row = 7 + static_cast<int>(i - first);
      page.put(row, 1, field(r, "TAPE_ID", 6));
      page.put(row, 9, field(r, "TITLE", 30));
      page.put(row, 41, field(r, "TYPE", 10));
      page.put(row, 51, field(r, "START_NO", 5));
      page.put(row, 58, field(r, "END_NO", 5));
      page.put(row, 65, field(r, "SPEED", 2));
      page.put(row, 69, year_order ? field(r, "YEAR", 4) : field(r, "RATING", 5));
      page.put(row, 76, field(r, "MINUTES", 4));
    }
    page.put(59, 70, "Page " + std::to_string(first / per_page + 1));
    // The empty text still creates row 60 and pads it to column 1: one more CR LF and a blank
    // before the form feed.
    if (last - first < per_page) page.put(60, 1, "");
    out += page.bytes();
  }
  return out;
}

}  // namespace reelix::testing
