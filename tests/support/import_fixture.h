// What the import's fault and crash tests start from: a catalogue of records 1 to n of
// the generated list, made and closed in the run's folder, and a CSV of n rows
// ("Import 1,1" ...) to bring into it.
#pragma once

#include <string>
#include <vector>

#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"

namespace reelix::testing {

inline void make_numbered_catalogue(HeadlessRuntime& h, int n) {
  std::vector<Record> entries;
  for (int i = 1; i <= n; ++i) entries.push_back(numbered(i));
  make_catalogue(h.rt, entries);
  h.rt.work.close();
}

inline std::string import_rows(int n) {
  std::string csv = "TITLE,TAPE_ID\r\n";
  for (int i = 1; i <= n; ++i)
    csv += "Import " + std::to_string(i) + "," + std::to_string(i) + "\r\n";
  return csv;
}

}  // namespace reelix::testing
