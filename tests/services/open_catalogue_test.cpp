// The catalogue guard: its end closes the table and passes a fault in that close on,
// an exception leaving its scope leaves the table for the fault's handler, and a guard
// moved from or made empty closes nothing.
#include <gtest/gtest.h>

#include <utility>

#include "services/catalogue.h"
#include "storage/fault.h"
#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

class CatalogueGuard : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::make_catalogue(h.rt, {testing::numbered(1)});
    h.rt.work.close();
  }
  testing::HeadlessRuntime h;
};

TEST_F(CatalogueGuard, ItsEndClosesTheTableAndAFaultInTheCloseGoesOn) {
  {
    const OpenCatalogue catalogue(h.rt, true);
    EXPECT_TRUE(catalogue);
    EXPECT_EQ(h.rt.work.index_count(), 4u);
    EXPECT_EQ(h.rt.work.current_order(), 1u);
  }
  EXPECT_FALSE(h.rt.work.is_open());

  auto changed_then_closed = [this] {
    const OpenCatalogue catalogue(h.rt, false);
    h.rt.work.append_blank();
    h.faults.fail_flush_at = h.faults.flushes + 1;  // the close's flush of the table
  };
  EXPECT_THROW(changed_then_closed(), RuntimeFault);
  EXPECT_FALSE(h.rt.work.is_open());
}

TEST_F(CatalogueGuard, AnExceptionLeavingItsScopeLeavesTheTableOpen) {
  try {
    const OpenCatalogue catalogue(h.rt, false);
    throw RuntimeFault(FaultKind::database, "index file corrupted");
  } catch (const RuntimeFault&) {  // NOLINT(bugprone-empty-catch)
  }
  EXPECT_TRUE(h.rt.work.is_open()) << "the handler draws its box over the table as it was";
}

TEST_F(CatalogueGuard, AGuardMovedFromOrMadeEmptyClosesNothing) {
  {
    OpenCatalogue first(h.rt, false);
    {
      const OpenCatalogue second = std::move(first);
      EXPECT_TRUE(second);
    }
    EXPECT_FALSE(h.rt.work.is_open()) << "the guard it was moved to closed it";
    open_catalogue(h.rt, false);
    const OpenCatalogue empty;
    EXPECT_FALSE(empty);
  }
  EXPECT_TRUE(h.rt.work.is_open());
  h.rt.work.close();
}

}  // namespace
}  // namespace reelix
