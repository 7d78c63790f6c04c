// An import that fails anywhere (a failed or torn write, a failed flush or rename, a
// disk that fills) leaves every file of the folder as it was, byte for byte, and says
// what failed and that nothing was imported: into a catalogue that was there and into
// a folder that had none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/folder_files.h"
#include "startup/catalogue_check.h"
#include "startup/command_words.h"
#include "storage/file/file.h"
#include "support/headless_catalogue.h"
#include "support/headless_runtime.h"
#include "support/import_fixture.h"
#include "toolkit/palette.h"

namespace reelix {
namespace {

namespace fs = std::filesystem;

// A catalogue as the program leaves it after a start: table, four indexes, REELIX.SYS.
void make_started(testing::HeadlessRuntime& h, int held) {
  testing::make_numbered_catalogue(h, held);
  Runtime started(h.rig.platform());
  set_palette(started);
  check_catalogue_files(started);
}

struct Counted {
  std::uint64_t writes, flushes, renames;
};

Counted calls_of(int held, int rows, const std::vector<std::string>& words) {
  testing::HeadlessRuntime h;
  if (held > 0) make_started(h, held);
  FaultPlan plan;
  EXPECT_EQ(testing::run_words(h.rig.platform(), words, testing::import_rows(rows), &plan).status,
            0);
  return {plan.writes, plan.flushes, plan.renames};
}

// The fault the plan makes, at the n-th call of its kind.
struct Planned {
  const char* what;
  std::uint64_t Counted::*count;
  void (*arm)(FaultPlan&, std::uint64_t);
};

const Planned kPlans[] = {
    {"write fails", &Counted::writes, [](FaultPlan& p, std::uint64_t n) { p.fail_write_at = n; }},
    {"write torn", &Counted::writes, [](FaultPlan& p, std::uint64_t n) { p.tear_write_at = n; }},
    {"flush fails", &Counted::flushes, [](FaultPlan& p, std::uint64_t n) { p.fail_flush_at = n; }},
    {"rename fails", &Counted::renames,
     [](FaultPlan& p, std::uint64_t n) { p.fail_rename_at = n; }},
    {"disk full after n KiB", &Counted::writes,
     [](FaultPlan& p, std::uint64_t n) { p.space_left = (n - 1) * 1024; }},
};

const std::vector<std::string> kAdding = {"--import", "-"};
const std::vector<std::string> kReplacing = {"--import", "--replace", "-"};

void expect_all_or_nothing(int held, int rows, const std::vector<std::string>& words = kAdding) {
  const Counted counted = calls_of(held, rows, words);
  const bool replacing = words == kReplacing;
  for (const Planned& plan : kPlans) {
    for (std::uint64_t at = 1; at <= counted.*plan.count; ++at) {
      SCOPED_TRACE(std::string(plan.what) + " at " + std::to_string(at));
      testing::HeadlessRuntime h;
      if (held > 0) make_started(h, held);
      const auto before = testing::folder_bytes(h.dir.path());
      FaultPlan faults;
      plan.arm(faults, at);
      const testing::WordsRan r =
          testing::run_words(h.rig.platform(), words, testing::import_rows(rows), &faults);
      if (r.status == 0) {
        // Past the last write that counts (a space limit the import never reached).
        EXPECT_EQ(testing::stored_records(h.dir.path()).size(),
                  static_cast<std::size_t>(replacing ? rows : held + rows));
        continue;
      }
      EXPECT_EQ(r.status, 1);
      EXPECT_TRUE(r.err.ends_with("\nreelix: nothing imported from standard input\n")) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
      testing::expect_same_files(before, testing::folder_bytes(h.dir.path()));
    }
  }
}

TEST(ImportFault, IntoACatalogueLeavesEveryFileAsItWas) {
  expect_all_or_nothing(40, 30);
}

TEST(ImportFault, IntoAFolderWithoutOneLeavesItEmpty) {
  expect_all_or_nothing(0, 30);
}

TEST(ImportFault, ReplacingTheEntriesLeavesEveryFileAsItWas) {
  expect_all_or_nothing(40, 30, kReplacing);
}

}  // namespace
}  // namespace reelix
