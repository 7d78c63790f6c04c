/*
 * Builds the listing of tapes on loan by joining the loan records with titles from the catalogue.
 * The loans are fetched first, and when there are none the result stays empty and the catalogue is
 * never opened. Otherwise one pass over the catalogue gathers the titles into a map, and each loan
 * then looks its title up there. Heading and rows go through the same formatter, which keeps their
 * columns aligned.
 */
#include "exchange/loans_listing.h"

#include <map>

#include "services/catalogue.h"
#include "services/display_format.h"
#include "services/loans.h"
#include "services/runtime.h"
#include "storage/text.h"

namespace reelix {

namespace {

// The title of the first live entry of each tape in title order, by the tape's ID in
// upper case.
std::map<std::string, std::string> first_titles(Runtime& rt) {
  std::map<std::string, std::string> titles;
  const OpenCatalogue catalogue(rt, true);
  for (; !rt.work.eof(); rt.work.skip(1)) {
    if (rt.work.deleted()) continue;
    // try_emplace keeps the title already stored, so later entries on the same tape change nothing
    // and the first in title order stays.
    titles.try_emplace(upper(trim(rt.work.read_field("TAPE_ID"))),
                       rtrim(rt.work.read_field("TITLE")));
  }
  return titles;
}

// Only widens: a longer value is kept whole and pushes the columns after it to the right.
std::string padded(std::string s, std::size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

struct LoanLine {
  std::string tape;
  std::string borrower;
  std::string since;
  std::string days;
  std::string title;
};

std::string line(const LoanLine& l) {
  // Right-aligned in five places, so "12" becomes "   12".
  std::string days_column = l.days;
  if (days_column.size() < 5) days_column.insert(0, 5 - days_column.size(), ' ');
  return padded(l.tape, LoanTable::kTapeWidth) + "  " +
         padded(l.borrower, LoanTable::kBorrowerWidth) + "  " + padded(l.since, 8) + "  " +
         days_column + "  " + l.title;
}

}  // namespace

LoansListing loans_listing(Runtime& rt) {
  LoansListing listing;
  const std::vector<Loan> out = loans_out(rt);
  if (out.empty()) return listing;
  const std::map<std::string, std::string> titles = first_titles(rt);
  const Date today = rt.platform.clock->today();
  listing.text = rtrim(line({.tape = "Tape",
                             .borrower = "Borrower",
                             .since = "Since",
                             .days = " Days",
                             .title = "Title"})) +
                 "\n";
  for (const Loan& loan : out) {
    // The key is upper-cased as in first_titles. A tape with no live entry is still listed, with
    // an empty title whose leading blanks rtrim removes.
    const auto title = titles.find(upper(loan.tape));
    listing.text += rtrim(line({.tape = loan.tape,
                                .borrower = loan.borrower,
                                .since = mdy(loan.lent),
                                .days = std::to_string(days_between(loan.lent, today)),
                                .title = title == titles.end() ? std::string() : title->second})) +
                    "\n";
  }
  listing.out = out.size();
  return listing;
}

}  // namespace reelix
