// Page walks over catalogues of several sizes for a results screen: each walk's steps
// are scripted with script_pages before the operation runs, and after it every key has
// been read and the operation has closed the catalogue it opened.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reports/result_pages.h"
#include "support/headless_runtime.h"

namespace reelix::testing {

struct PageWalk {
  int count;  // the records, or the hits, the catalogue is made for
  std::vector<PageStep> steps;
};

// `open` makes the catalogue for a walk's count and keys up to its first page; `leave`
// keys out of the last page and runs the operation. `unit` names the count in a failure.
inline void walk_pages(HeadlessRuntime& h, const std::vector<PageWalk>& walks, int share_col,
                       const std::string& unit, const std::function<void(int)>& open,
                       const std::function<void()>& leave) {
  for (const PageWalk& w : walks) {
    const std::string label = std::to_string(w.count) + " " + unit;
    open(w.count);
    script_pages(h, w.steps, share_col, label);
    leave();
    EXPECT_TRUE(h.console().exhausted()) << label;
    EXPECT_FALSE(h.rt.work.is_open()) << label;
  }
}

}  // namespace reelix::testing
