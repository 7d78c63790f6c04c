// Walking the pages of a results screen in a headless run: each step is a key and
// what the page it leads to shows at the wait after it (the first row's tape ID, how
// many rows, which prompt stands on row 23, and the share on the top border).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "storage/text.h"
#include "support/headless_runtime.h"

namespace reelix::testing {

struct PageStep {
  int key;            // 0 for the page shown first
  std::string first;  // the tape ID on the first row; "" for an empty page
  std::size_t rows;
  bool last;          // "Press any key to Return to Menu", not the page prompt
  std::string share;  // "NNN" of "NNN % done"
};

inline const std::string kPagePrompt = "Press Q to Quit or any other key to view more";
inline const std::string kLastPrompt = "Press any key to Return to Menu";

// Scripts the steps; `share_col` is where the share stands on row 2. `label` names
// the case in a failure. Each step comes two virtual seconds after the one before, so
// the sweeps and pauses before the first page never reach its look.
inline void script_pages(HeadlessRuntime& h, const std::vector<PageStep>& steps, int share_col,
                         const std::string& label) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const PageStep& s = steps[i];
    h.console().after(2000);
    if (s.key != 0) h.console().key(s.key);
    h.console().then([&h, s, share_col, where = label + ", step " + std::to_string(i + 1)] {
      std::vector<std::string> ids;
      for (int row = 5; row <= 20; ++row) {
        const std::string id = trim(h.text(row, 5, 10));
        if (!id.empty()) ids.push_back(id);
      }
      EXPECT_EQ(ids.size(), s.rows) << where;
      EXPECT_EQ(ids.empty() ? std::string() : ids.front(), s.first) << where;
      EXPECT_EQ(trim(h.text(23, 1, 78)), s.last ? kLastPrompt : kPagePrompt) << where;
      EXPECT_EQ(h.text(2, share_col, share_col + 9), s.share + " % done") << where;
    });
  }
}

}  // namespace reelix::testing
