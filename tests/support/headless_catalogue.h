// A catalogue for headless tests of the layers that work on it: MOVIE.DAT with its
// four indexes made in the run's folder, records appended through the work area, and
// the table left open the way every operation opens it (title order, first record).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/catalogue.h"
#include "services/runtime.h"

namespace reelix::testing {

using Record = std::map<std::string, std::string>;  // field name -> value

inline void make_catalogue(Runtime& rt, const std::vector<Record>& records) {
  CREATEDBF(rt, data_name(rt, "MOVIE.DAT"), catalogue_structure());
  open_catalogue(rt, false);
  INDX(rt);
  rt.work.close();
  open_catalogue(rt, true);
  for (const Record& r : records) {
    rt.work.append_blank();
    for (const auto& [name, value] : r) rt.work.store_field(name, value);
  }
  rt.work.go_top();
}

// Record n of a generated list: titles "TITLE 0001" ... in title order as numbered.
inline Record numbered(int n) {
  std::string digits = std::to_string(n);
  digits.insert(0, 4 - std::min<std::size_t>(4, digits.size()), '0');
  return {{"TITLE", "Title " + digits},
          {"TAPE_ID", std::to_string(n)},
          {"TYPE", "Drama"},
          {"YEAR", std::to_string(1900 + n % 100)}};
}

}  // namespace reelix::testing
