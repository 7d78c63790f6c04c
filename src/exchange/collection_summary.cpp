/*
 * Walks the catalogue once without its indexes, skipping deleted records, and builds the report
 * from what the walk gathered. The inner block ends the OpenCatalogue before the loans are read,
 * so only the totals and tallies outlive it. Fields are trimmed before they are tallied, so a
 * blank one arrives as an empty string and is counted under a shared label.
 */
#include "exchange/collection_summary.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "services/catalogue.h"
#include "services/display_format.h"
#include "services/loans.h"
#include "services/runtime.h"
#include "storage/text.h"

namespace reelix {

namespace {

constexpr const char* kNone = "(none)";

// Entries by one value, most first.
class Tally {
 public:
  void add(const std::string& value) { ++counts_[value.empty() ? kNone : value]; }
  void append(std::string& out, const std::string& label) const {
    std::vector<std::pair<std::string, std::uint64_t>> rows(counts_.begin(), counts_.end());
    // The rows come out of the map in name order and the sort is stable: Comedy 2, Drama 5, Horror
    // 2 becomes Drama, Comedy, Horror.
    std::ranges::stable_sort(rows, std::greater{}, &std::pair<std::string, std::uint64_t>::second);
    for (const auto& [value, n] : rows) {
      out.append(label).append(" ").append(value).append(": ");
      out.append(std::to_string(n)).append("\n");
    }
  }

 private:
  std::map<std::string, std::uint64_t> counts_;  // name order, which ties keep
};

// "1980s" for 1980 .. 1989; a YEAR that is not four digits has no decade.
std::string decade(const std::string& year) {
  // The empty result is what makes Tally::add count the entry as "(none)"; "1987" gives "198" +
  // "0s".
  if (year.size() != 4 || year.find_first_not_of("0123456789") != std::string::npos) return {};
  return year.substr(0, 3) + "0s";
}

std::string running_time(std::uint64_t minutes) {
  // 135 minutes reads "135 minutes (2 h 15 min)".
  return with_thousands(minutes) + " minutes (" + with_thousands(minutes / 60) + " h " +
         std::to_string(minutes % 60) + " min)";
}

}  // namespace

std::string collection_summary(Runtime& rt) {
  std::uint64_t entries = 0;
  std::uint64_t minutes = 0;
  std::set<std::string> tapes;
  Tally types, decades, ratings, speeds;
  {
    const OpenCatalogue catalogue(rt, false);
    for (; !rt.work.eof(); rt.work.skip(1)) {
      if (rt.work.deleted()) continue;
      ++entries;
      // Upper case and the set make "a12" and "A12" one tape; an entry with no tape still counts
      // as an entry.
      if (const std::string tape = upper(trim(rt.work.read_field("TAPE_ID"))); !tape.empty())
        tapes.insert(tape);
      // A negative value must become 0 before the cast, since converting it to an unsigned type is
      // undefined. Fractions are dropped entry by entry.
      minutes += static_cast<std::uint64_t>(std::max(0.0, val(rt.work.read_field("MINUTES"))));
      types.add(trim(rt.work.read_field("TYPE")));
      decades.add(decade(trim(rt.work.read_field("YEAR"))));
      ratings.add(upper(trim(rt.work.read_field("RATING"))));
      speeds.add(upper(trim(rt.work.read_field("SPEED"))));
    }
  }
  std::string out = "entries: " + std::to_string(entries) + "\n";
  out += "tapes: " + std::to_string(tapes.size()) + "\n";
  out += "running time: " + running_time(minutes) + "\n";
  types.append(out, "type");
  decades.append(out, "decade");
  ratings.append(out, "rating");
  speeds.append(out, "speed");
  const std::vector<Loan> out_now = loans_out(rt);
  out += "tapes on loan: " + std::to_string(out_now.size()) + "\n";
  if (out_now.empty()) {
    out += "oldest loan: (none)\n";
  } else {
    // Relies on loans_out giving the oldest loan first.
    const Loan& oldest = out_now.front();
    const int days = days_between(oldest.lent, rt.platform.clock->today());
    out += "oldest loan: tape " + oldest.tape + " to " + oldest.borrower + " since " +
           mdy(oldest.lent) + " (" + std::to_string(days) + (days == 1 ? " day" : " days") + ")\n";
  }
  return out;
}

}  // namespace reelix
